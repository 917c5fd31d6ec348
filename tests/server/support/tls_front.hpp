#pragma once
// A TLS front for a test: nginx on 127.0.0.1 with a self-signed certificate made for the test,
// passing every request to the race service by the deploy kit's proxy rules
// (deploy/nginx/durnholt-proxy.conf), as the service runs in production. nginx runs as the
// test's own user, with its configuration, logs and temporary files in a folder of its own.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace dh::test {

class TlsFront {
 public:
  explicit TlsFront(unsigned short servicePort);
  ~TlsFront();
  TlsFront(const TlsFront&) = delete;
  TlsFront& operator=(const TlsFront&) = delete;

  // Makes the certificate, writes the configuration and starts nginx; false (with error()) when
  // that fails.
  bool start();
  unsigned short port() const { return port_; }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_); }
  // The certificate (its own authority) a client must trust.
  std::filesystem::path certificate() const { return folder_ / "cert.pem"; }
  const std::string& error() const { return error_; }

 private:
  unsigned short servicePort_;
  std::filesystem::path folder_;
  unsigned short port_ = 0;
  pid_t pid_ = -1;
  std::string error_;
};

}  // namespace dh::test

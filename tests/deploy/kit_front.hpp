#pragma once
// The deploy kit's nginx (deploy/nginx, laid out by render-kit with only what an operator fills
// in changed) on two loopback ports, plain http and https, in front of running instances of
// the race service, with a certificate for 127.0.0.1 made for the test.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace dh::test {

class KitFront {
 public:
  explicit KitFront(std::vector<unsigned short> instancePorts);
  ~KitFront();
  KitFront(const KitFront&) = delete;
  KitFront& operator=(const KitFront&) = delete;

  // Makes the certificate, lays the kit out and starts nginx; false (with error()) when that fails.
  bool start();

  unsigned short httpPort() const { return httpPort_; }
  std::string httpsUrl() const { return "https://127.0.0.1:" + std::to_string(httpsPort_); }
  // The certificate (its own authority) a client must trust.
  std::filesystem::path certificate() const { return folder_ / "cert.pem"; }
  const std::filesystem::path& folder() const { return folder_; }
  const std::string& error() const { return error_; }
  // nginx's error logs so far (the process's and the site's).
  std::string log() const;

 private:
  std::vector<unsigned short> instancePorts_;
  std::filesystem::path folder_;
  unsigned short httpPort_ = 0, httpsPort_ = 0;
  pid_t pid_ = -1;
  std::string error_;
};

}  // namespace dh::test

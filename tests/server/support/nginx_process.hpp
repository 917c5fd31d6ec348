#pragma once
// nginx on a loopback port in front of several durnholt-server instances, with the proxy
// rules of deploy/nginx/durnholt-proxy.conf, run by a test in a temporary folder of its own.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace dh::test {

class NginxProcess {
 public:
  NginxProcess();
  ~NginxProcess();
  NginxProcess(const NginxProcess&) = delete;
  NginxProcess& operator=(const NginxProcess&) = delete;

  // Starts nginx with the instances' ports as its upstream pool and waits until it listens.
  bool start(const std::vector<unsigned short>& upstreamPorts);
  void stop();

  unsigned short port() const { return port_; }
  // nginx's error log so far.
  std::string log() const;

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  unsigned short port_ = 0;
};

}  // namespace dh::test

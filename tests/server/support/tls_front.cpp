/*
 * Puts nginx with TLS in front of a service port. start() has openssl make a key and certificate,
 * picks a port, writes the configuration, forks nginx and connects to it repeatedly until it
 * accepts. All files lie in the folder the constructor makes, and the destructor removes it once
 * nginx has ended. When a step of start() fails, error_ says why, where possible from the failing
 * tool's own log.
 */
#include "tests/server/support/tls_front.hpp"

#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace dh::test {
namespace {

// A loopback port nobody listens on right now.
unsigned short freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  unsigned short port = 0;
  // sin_port is 0, so bind() has the kernel choose a port and getsockname() tells which. The
  // result stays 0 when either fails.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

// Tests for a listener by a TCP connection alone, without a TLS handshake.
bool accepts(unsigned short port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TlsFront::TlsFront(unsigned short servicePort) : servicePort_(servicePort) {
  std::string pattern = (std::filesystem::temp_directory_path() / "durnholt-tls-test-XXXXXX").string();
  // mkdtemp() fills in the X's in place. On failure folder_ stays empty, which start() checks.
  if (mkdtemp(pattern.data())) folder_ = pattern;
}

TlsFront::~TlsFront() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    // Waits for the end of nginx, so that it no longer uses the folder when that is removed.
    waitpid(pid_, &status, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

bool TlsFront::start() {
  if (folder_.empty()) return (error_ = "no temporary folder"), false;
  const std::string dir = folder_.string();
  // A certificate for the address the game connects to, valid for a day; it is its own authority.
  const std::string makeCertificate =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
      "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
      dir + "/key.pem' -out '" + dir + "/cert.pem' >'" + dir + "/openssl.log' 2>&1";
  if (std::system(makeCertificate.c_str()) != 0) return (error_ = readAll(folder_ / "openssl.log")), false;

  port_ = freePort();
  // nginx makes the last directory of each temporary path itself, but not the parent they share.
  std::filesystem::create_directories(folder_ / "temp");
  // Run as root (the CI runs the suite so), nginx would hand its workers to "nobody", who may
  // not read this folder; the workers stay with the test's user instead.
  const passwd* user = getpwuid(geteuid());
  std::ofstream conf(folder_ / "nginx.conf");
  if (geteuid() == 0 && user) conf << "user " << user->pw_name << ";\n";
  // With "daemon off" nginx stays the process forked below; as a daemon it would detach, and
  // waitpid() and SIGTERM would miss it. The log and temporary paths are all set because the
  // built-in ones may not be writable for the test's user.
  conf << "daemon off;\nworker_processes 1;\npid " << dir << "/nginx.pid;\nerror_log " << dir
       << "/error.log;\nevents { worker_connections 256; }\nhttp {\n"
       << "  access_log " << dir << "/access.log;\n"
       << "  client_body_temp_path " << dir << "/temp/body;\n  proxy_temp_path " << dir << "/temp/proxy;\n"
       << "  fastcgi_temp_path " << dir << "/temp/fastcgi;\n  uwsgi_temp_path " << dir << "/temp/uwsgi;\n"
       << "  scgi_temp_path " << dir << "/temp/scgi;\n"
       << "  upstream durnholt_pool { server 127.0.0.1:" << servicePort_ << "; keepalive 8; }\n"
       << "  server {\n    listen 127.0.0.1:" << port_ << " ssl;\n"
       << "    ssl_certificate " << dir << "/cert.pem;\n    ssl_certificate_key " << dir << "/key.pem;\n"
       << "    ssl_protocols TLSv1.2 TLSv1.3;\n"
       << "    location / { include " << DURNHOLT_SOURCE_DIR << "/deploy/nginx/durnholt-proxy.conf; }\n"
       << "  }\n}\n";
  // Writes out the buffered text before nginx reads the file.
  conf.close();

  // An ordinary user's PATH often lacks /usr/sbin, so that place is tried first; execvp() searches
  // PATH for the bare name.
  const std::string nginx = std::filesystem::exists("/usr/sbin/nginx") ? "/usr/sbin/nginx" : "nginx";
  pid_ = fork();
  if (pid_ == 0) {
    // The -e option sends even messages from before the configuration is read to error.log, which
    // the failures below quote.
    std::vector<std::string> args{nginx,     "-e", dir + "/error.log", "-p",
                                  dir + "/", "-c", dir + "/nginx.conf"};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  if (pid_ < 0) return (error_ = "fork failed"), false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (accepts(port_)) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // Already reaped, so the destructor must not signal or wait for this pid.
      pid_ = -1;
      error_ = "nginx ended: " + readAll(folder_ / "error.log");
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // nginx may still be running here; pid_ stays set so that the destructor stops it.
  error_ = "nginx did not listen: " + readAll(folder_ / "error.log");
  return false;
}

}  // namespace dh::test

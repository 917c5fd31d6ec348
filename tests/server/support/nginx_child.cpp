/*
 * Runs nginx as a child process for a test and supplies what its configuration needs: a free port
 * and a certificate. A test takes a port, writes it into the configuration, and hands both to
 * startNginx, which forks and then polls the port until it accepts. A pid it returns belongs to
 * the caller, who passes it to stopNginx so that the child is reaped; after a failure there is
 * nothing left to stop.
 */
#include "tests/server/support/nginx_child.hpp"

#include <netinet/in.h>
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

// Port and address are stored in network byte order. Port 0 asks bind for any free port.
sockaddr_in loopback(unsigned short port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A file that cannot be opened reads as an empty string.
std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Binds to port 0 and asks the kernel which port it chose. Closing the socket releases the port,
// so it is not reserved for the caller; 0 means that the bind failed.
unsigned short freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  unsigned short port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

bool acceptsOnLoopback(unsigned short port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address = loopback(port);
  const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

bool makeLoopbackCertificate(const std::filesystem::path& folder, std::string& error) {
  const std::string dir = folder.string();
  // The quotes keep a folder with spaces in one piece. Both output streams go to openssl.log,
  // which becomes the error text on failure.
  const std::string command =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
      "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
      dir + "/key.pem' -out '" + dir + "/cert.pem' >'" + dir + "/openssl.log' 2>&1";
  if (std::system(command.c_str()) == 0) return true;
  error = readAll(folder / "openssl.log");
  return false;
}

pid_t startNginx(const std::filesystem::path& folder, const std::filesystem::path& conf, unsigned short port,
                 std::string& error) {
  const std::string nginx = std::filesystem::exists("/usr/sbin/nginx") ? "/usr/sbin/nginx" : "nginx";
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<std::string> args{
        nginx, "-e", (folder / "error.log").string(), "-p", folder.string() + "/", "-c", conf.string()};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // _exit skips the exit handlers and stdio buffers the child copied from the test. The parent
    // sees the child end and reports it.
    _exit(127);
  }
  if (pid < 0) return (error = "fork failed"), -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (acceptsOnLoopback(port)) return pid;
    int status = 0;
    // WNOHANG gives 0 while the child runs. Its pid means it has ended and is now reaped, so
    // stopNginx must not follow. The configuration has to keep nginx in the foreground, because a
    // master that daemonizes ends this pid.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      error = "nginx ended: " + readAll(folder / "error.log");
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  error = "nginx did not listen: " + readAll(folder / "error.log");
  stopNginx(pid);
  return -1;
}

void stopNginx(pid_t pid) {
  // kill() takes 0 as the whole process group and -1 as every process it may signal, so
  // startNginx's failure value must not get through.
  if (pid <= 0) return;
  ::kill(pid, SIGQUIT);
  int status = 0;
  waitpid(pid, &status, 0);
}

}  // namespace dh::test

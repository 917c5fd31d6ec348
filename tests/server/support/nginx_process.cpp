/*
 * Runs a real nginx as a child process, so that a test can reach several server instances through
 * one port. start() picks a port, writes a configuration into the temporary folder, forks, and
 * polls with answers() until something accepts connections; if nothing does, it tries again with
 * another port. stop() signals the child and waits for its end, and the destructor calls it before
 * deleting the folder that holds nginx's files.
 */
#include "tests/server/support/nginx_process.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace dh::test {
namespace {

bool answers(unsigned short port) {
  try {
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket(io);
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), port});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

NginxProcess::NginxProcess() {
  std::string pattern = (std::filesystem::temp_directory_path() / "durnholt-nginx-test-XXXXXX").string();
  if (mkdtemp(pattern.data())) folder_ = pattern;
}

NginxProcess::~NginxProcess() {
  stop();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

bool NginxProcess::start(const std::vector<unsigned short>& upstreamPorts) {
  if (folder_.empty()) return false;
  std::mt19937 random(std::random_device{}());
  // Below the ephemeral ports (32768 and up) that outgoing connections take, which a check
  // for a listener cannot see.
  for (int attempt = 0; attempt < 10; ++attempt) {
    port_ = static_cast<unsigned short>(std::uniform_int_distribution<int>(20000, 32000)(random));
    if (answers(port_)) continue;
    std::ofstream conf(folder_ / "nginx.conf");
    // With the daemon off nginx stays the forked child itself, so pid_ is the process to signal
    // and wait for.
    conf << "daemon off;\nworker_processes 2;\npid " << (folder_ / "nginx.pid").string() << ";\n"
         << "error_log " << (folder_ / "error.log").string() << " notice;\n"
         << "events { worker_connections 1024; }\nhttp {\n  access_log off;\n"
         << "  client_body_temp_path " << (folder_ / "body").string() << ";\n"
         << "  proxy_temp_path " << (folder_ / "proxy").string() << ";\n"
         << "  upstream durnholt_pool {\n";
    // Two failures within 5 seconds take an instance out of the pool for the next 5.
    for (const auto upstream : upstreamPorts)
      conf << "    server 127.0.0.1:" << upstream << " max_fails=2 fail_timeout=5s;\n";
    conf << "    keepalive 16;\n    keepalive_timeout 10s;\n  }\n  server {\n    listen 127.0.0.1:" << port_
         << ";\n"
         << "    location / { include " DURNHOLT_SOURCE_DIR "/deploy/nginx/durnholt-proxy.conf; }\n  }\n}\n";
    // Flushes the file before the fork, so that nginx reads it whole.
    conf.close();
    pid_ = fork();
    if (pid_ == 0) {
      const std::string prefix = folder_.string() + "/";
      const std::string file = (folder_ / "nginx.conf").string();
      execlp("nginx", "nginx", "-p", prefix.c_str(), "-c", file.c_str(), static_cast<char*>(nullptr));
      // Reached only when the exec failed. _exit() skips the exit handlers and buffered output
      // copied from the test, which belong to the parent.
      _exit(127);
    }
    if (pid_ < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (answers(port_)) return true;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) break;  // the port was taken after all
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    stop();
  }
  return false;
}

void NginxProcess::stop() {
  // Makes a repeated stop() do nothing. Without it kill() would get -1, which means every process
  // the user may signal.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGQUIT);  // graceful: the workers finish what they serve
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string NginxProcess::log() const {
  std::ifstream in(folder_ / "error.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace dh::test

/*
 * Starts the real server binary as a child, learns its port from a file the server writes, and
 * later stops it and reads its figures from /proc. start() can be called again after terminate()
 * or kill(), on the same folder and database. pid_ ties the methods together: it is positive while
 * there is a child to signal and reap, and goes back to -1 once the child has been reaped.
 */
#include "tests/server/support/server_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace dh::test {
namespace {

// True means the child has been reaped and status is filled in. After false it has not been
// reaped, and the caller still has to deal with it.
bool waitForExit(pid_t pid, int& status, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

// The delegated constructor makes the folder first, because the database is created with it.
// Without a folder database_ stays empty and start() returns false.
ServerProcess::ServerProcess() : ServerProcess(std::string()) {
  if (folder_.empty()) return;
  own_ = std::make_unique<TestDatabase>(folder_);
  database_ = own_->address();
}

ServerProcess::ServerProcess(std::string sharedDatabase) : database_(std::move(sharedDatabase)) {
  std::string pattern = (std::filesystem::temp_directory_path() / "durnholt-server-test-XXXXXX").string();
  if (mkdtemp(pattern.data())) folder_ = pattern;
}

ServerProcess::~ServerProcess() {
  // A server still running would hold the database that is removed next.
  if (pid_ > 0) kill();
  own_.reset();  // the database goes before its folder
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

bool ServerProcess::start(const std::vector<std::string>& extra) {
  if (folder_.empty() || database_.empty()) return false;
  const auto portFile = folder_ / "port";
  // A port file left by an earlier run would be taken at once for the new server's port.
  std::filesystem::remove(portFile);
  std::vector<std::string> args{DURNHOLT_SERVER_BINARY, "--listen", "127.0.0.1:0", "--db", database_,
                                "--port-file", portFile.string(), "--threads", "4",
                                // Tests send many requests from one address; the rate-limit tests turn
                                // the limits on again.
                                "--rate", "signup=0/1", "--rate", "name=0/1", "--rate", "upload=0/1",
                                "--budget", "signup=0/1", "--budget", "identity=0/1"};
  args.insert(args.end(), extra.begin(), extra.end());
  const auto logFile = (folder_ / "server.log").string();
  pid_ = fork();
  if (pid_ == 0) {
    // Appending keeps the output of earlier starts, so log() covers restarts too.
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (log >= 0) dup2(log, STDERR_FILENO);
    // Set in the child, the limit leaves the test's own alone and carries over through execv.
    if (fileLimit_ > 0) {
      const rlimit limit{fileLimit_, fileLimit_};
      setrlimit(RLIMIT_NOFILE, &limit);
    }
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid_ < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    // A file that is absent or still empty fails the read, and the loop tries again.
    std::ifstream in(portFile);
    unsigned port = 0;
    if (in >> port && port > 0) {
      port_ = static_cast<unsigned short>(port);
      return true;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // After a timeout pid_ is kept, so kill() or the destructor can still end the child.
  return false;
}

int ServerProcess::terminate() {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  int status = 0;
  const bool ended = waitForExit(pid_, status, std::chrono::seconds(10));
  if (!ended) {
    kill();
    return -1;
  }
  pid_ = -1;
  // A death by signal is reported as a shell does: signal 11 gives 139, while a plain exit with 3
  // gives 3.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ServerProcess::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  // With pid_ reset, a second kill() or terminate() does nothing, and the old pid, which the
  // system may reuse, is not signalled.
  pid_ = -1;
}

std::size_t ServerProcess::residentBytes() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // stoul skips the blanks and stops before the unit, so 1234 kB gives 1234 * 1024 = 1263616
    // bytes.
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6)) * 1024;  // "VmRSS:  1234 kB"
  }
  return 0;
}

double ServerProcess::cpuSeconds() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Fields after the command name in parentheses: state is field 3, utime 14 and stime 15.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  // The text was cut after the last parenthesis because the command name may itself hold spaces or
  // parentheses, so counting starts at field 3. With 100 ticks a second, a utime of 250 and an
  // stime of 50 give 3.0 seconds.
  for (int index = 3; fields >> field && index <= 15; ++index)
    if (index >= 14) ticks += std::stod(field);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

unsigned short ServerProcess::metricsPort() const {
  std::ifstream in(folder_ / "port");
  // The file holds the service's port and then, if there is one, the metrics port. With one number
  // the second read fails and metrics stays 0.
  unsigned port = 0, metrics = 0;
  in >> port >> metrics;
  return static_cast<unsigned short>(metrics);
}

std::string ServerProcess::log() const {
  std::ifstream in(folder_ / "server.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace dh::test

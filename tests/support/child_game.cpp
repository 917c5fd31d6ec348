/*
 * Starts the game with fork and execv and talks to it over two pipes, one to its standard input
 * and one from its standard output. Each command is written as a line, and the caller then blocks
 * until an answer line arrives, the wait runs out or the pipe closes.
 */
#include "tests/support/child_game.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dh::testing {

ChildGame::ChildGame(const std::string& binary, const std::filesystem::path& dataDir, unsigned seed,
                     const std::vector<std::string>& extraArgs) {
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) return;
  std::vector<std::string> args = {binary,   "--headless",         "--ads",      "none",
                                   "--seed", std::to_string(seed), "--data-dir", dataDir.string()};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  // These pointers lead into the strings of `args`, which must not change from here on; execv
  // needs the null at the end.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    const int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, 2);
    ::close(in[1]);
    ::close(out[0]);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  toGame_ = in[1];
  fromGame_ = out[0];
}

ChildGame::~ChildGame() {
  // After a kill pid_ is -1, which kill() would take as every process it may signal.
  if (pid_ > 0) killNow();
  ::close(toGame_);
  ::close(fromGame_);
}

std::string ChildGame::run(const std::string& command) {
  const std::string line = command + "\n";
  if (::write(toGame_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "";
  while (true) {
    // Looks in the buffer before reading, as one read may bring more than a line; the rest stays
    // for the next call.
    const auto end = buffer_.find('\n');
    if (end != std::string::npos) {
      std::string answer = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      return answer;
    }
    pollfd ready{fromGame_, POLLIN, 0};
    if (::poll(&ready, 1, 60000) != 1) return "";
    char chunk[4096];
    const ssize_t n = ::read(fromGame_, chunk, sizeof chunk);
    if (n <= 0) return "";
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

// SIGKILL cannot be caught, so the game gets no chance to save. Waiting then ensures that it is
// gone before another starts on the same folder.
void ChildGame::killNow() {
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

double numberAnswer(const std::string& answer) {
  if (answer.rfind("number ", 0) != 0) return -1;
  try {
    return std::stod(answer.substr(7));
  } catch (...) {
    return -1;
  }
}

}  // namespace dh::testing

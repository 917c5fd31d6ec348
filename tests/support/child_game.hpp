#pragma once
// The real game as a child process, its headless runner reading commands on a pipe: for tests
// that kill the game (SIGKILL) at a chosen frame and start it again on the same profile.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace dh::testing {

class ChildGame {
 public:
  // `binary --headless --ads none --seed SEED --data-dir DIR` and `extraArgs`.
  ChildGame(const std::string& binary, const std::filesystem::path& dataDir, unsigned seed,
            const std::vector<std::string>& extraArgs = {});
  ~ChildGame();
  ChildGame(const ChildGame&) = delete;
  ChildGame& operator=(const ChildGame&) = delete;

  // One command and its answer line ("" when the game gave none within 60 s).
  std::string run(const std::string& command);
  void killNow();

 private:
  pid_t pid_ = -1;
  int toGame_ = -1, fromGame_ = -1;
  std::string buffer_;
};

// A number the runner answers for `get KEY` ("number 1200"), or -1 when it is not a number.
double numberAnswer(const std::string& answer);

}  // namespace dh::testing

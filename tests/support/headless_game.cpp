/*
 * Wraps one complete headless game for a test: a session, a screen on its platform and a runner
 * that executes commands on both. The constructor copies the test's options into the game's, saves
 * any seeded profile before starting the session, and makes the screen and runner only after that.
 */
#include "tests/support/headless_game.hpp"

#include <unistd.h>

#include <atomic>

#include "shell/profile.hpp"

namespace dh::testing {

std::filesystem::path assetDir() {
  return DURNHOLT_TEST_ASSET_DIR;
}

std::filesystem::path freshDataDir(const std::string& tag) {
  static std::atomic<int> counter{0};
  // The process id keeps test processes apart and the counter keeps folders of one process apart:
  // the third call in process 41 with tag "x" ends in "x-41-2".
  auto dir = std::filesystem::temp_directory_path() /
             ("durnholt-test-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

HeadlessGame::HeadlessGame(HeadlessGameOptions o, std::filesystem::path dataDir)
    : ownsDataDir_(dataDir.empty()), dataDir_(ownsDataDir_ ? freshDataDir("game") : std::move(dataDir)) {
  GameOptions go;
  go.headless = true;
  go.assetDir = assetDir();
  go.dataDir = dataDir_;
  go.serverUrl = o.serverUrl;
  go.serverCertificates = o.serverCertificates;
  go.seed = o.seed;
  go.seeded = true;
  go.adFill = o.ads;
  go.leaderboardsFail = o.leaderboardsFail;
  go.keyboard = o.keyboard;
  go.window = o.window;
  session_ = std::make_unique<GameSession>(go);
  if (o.seedProfile) {
    Profile p = session_->context().profile();
    o.seedProfile(p);
    p.save();
  }
  session_->start();
  screen_ = std::make_unique<HeadlessScreen>(session_->platform());
  runner_ = std::make_unique<ScriptRunner>(session_->context(), *screen_, 1);
}

HeadlessGame::~HeadlessGame() {
  // Reverse order of construction: the runner was built on the screen and the session's context,
  // the screen on the session's platform.
  runner_.reset();
  screen_.reset();
  session_.reset();
  // A folder of its own goes with it: thousands of test games must not fill the disk.
  std::error_code ignored;
  if (ownsDataDir_) std::filesystem::remove_all(dataDir_, ignored);
}

std::string HeadlessGame::run(const std::string& command) {
  return runner_->execute(command);
}

}  // namespace dh::testing

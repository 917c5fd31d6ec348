#pragma once
// A whole game in the test: the real platform (headless), the real profile in a temporary
// folder, the real scenes and the runner's commands. `run` answers like the runner does.
#include <filesystem>
#include <memory>
#include <string>

#include "game/runner/game_session.hpp"
#include "game/runner/script_runner.hpp"
#include "platform/backends/headless/headless_screen.hpp"
#include "shell/profile.hpp"

namespace dh::testing {

struct HeadlessGameOptions {
  unsigned seed = 1;
  AdFill ads = AdFill::Fill;
  bool leaderboardsFail = false;
  std::string serverUrl = "http://127.0.0.1:9";  // nothing listens there unless a test starts the service
  // A profile to start from: run before start-up, as if left by an earlier launch.
  std::function<void(Profile&)> seedProfile = nullptr;
  bool keyboard = false;                       // a desktop with a keyboard (--keyboard)
  std::optional<WindowSize> window{};          // the window's size in pixels (--window WxH)
  std::filesystem::path serverCertificates{};  // https: trusted instead of the system's
};

// The folder of the generated assets, as the build left it.
std::filesystem::path assetDir();
// A fresh temporary folder for a test's data.
std::filesystem::path freshDataDir(const std::string& tag);

class HeadlessGame {
 public:
  // Starts the game on `dataDir` (when empty, a fresh folder, removed with the game).
  explicit HeadlessGame(HeadlessGameOptions options = {}, std::filesystem::path dataDir = {});
  ~HeadlessGame();

  // One runner command; its answer line.
  std::string run(const std::string& command);
  void wait(double ms) { runner_->wait(ms); }
  std::string scene() const { return session_->context().scenes.currentName(); }

  AppContext& ctx() { return session_->context(); }
  Platform& platform() { return session_->platform(); }
  Profile profile() { return ctx().profile(); }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  HeadlessScreen& screen() { return *screen_; }

 private:
  bool ownsDataDir_ = false;  // before dataDir_: set from the argument before it is moved
  std::filesystem::path dataDir_;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<HeadlessScreen> screen_;
  std::unique_ptr<ScriptRunner> runner_;
};

}  // namespace dh::testing

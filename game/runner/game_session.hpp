#pragma once
// One run of the game: the platform and the application context, built from the command
// line, with start-up run. The executable and the scene tests both make one.
#include <memory>

#include "game/runner/options.hpp"
#include "platform/leaderboards/local_leaderboards.hpp"
#include "platform/platform.hpp"
#include "shell/app_context.hpp"

namespace dh {

class GameSession {
 public:
  explicit GameSession(const GameOptions& options);
  ~GameSession();
  // Runs start-up: defaults, sounds, adverts, keys and the first scene.
  void start();

  Platform& platform() { return *platform_; }
  AppContext& context() { return *context_; }

 private:
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<AppContext> context_;
};

// The leaderboards of the ten tracks, by the build's identifiers.
std::vector<LeaderboardInfo> trackLeaderboards();

}  // namespace dh

#include "game/runner/game_session.hpp"

#include "build_settings.hpp"
#include "platform/backends/paths.hpp"
#include "shell/startup.hpp"
#include "shell/track_names.hpp"

namespace dh {

std::vector<LeaderboardInfo> trackLeaderboards() {
  std::vector<LeaderboardInfo> boards;
  for (int n = 1; n <= 10; ++n)
    boards.push_back({settings::leaderboardId(n), std::to_string(n) + ".  " + std::string(trackName(n))});
  return boards;
}

GameSession::GameSession(const GameOptions& o) {
  PlatformOptions po;
  po.assetDir = o.assetDir;
  po.documentsDir = o.dataDir.empty() ? defaultDocumentsFolder() : o.dataDir;
  po.temporaryDir = o.dataDir.empty() ? defaultTemporaryFolder() : o.dataDir / "tmp";
  po.deviceAudio = !o.headless;
  po.waitForNetwork = o.headless;
  po.adFill = o.adFill;
  po.leaderboardsFail = o.leaderboardsFail;
  po.leaderboards = trackLeaderboards();
  platform_ = std::make_unique<Platform>(po);
  platform_->device.setKeyboard(!o.headless || o.keyboard);
  context_ = std::make_unique<AppContext>(*platform_, o.serverUrl, o.seed);
}

GameSession::~GameSession() {
  // Scenes go before the platform they stand on.
  if (context_) context_->scenes.closeAll();
  context_.reset();
  platform_.reset();
}

void GameSession::start() {
  startGame(*context_);
}

}  // namespace dh

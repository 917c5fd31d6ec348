#include "game/runner/game_session.hpp"

#include "build_settings.hpp"
#include "online/protocol/names.hpp"
#include "platform/backends/paths.hpp"
#include "platform/device/device.hpp"
#include "platform/display/letterbox.hpp"
#include "platform/leaderboards/leaderboards.hpp"
#include "platform/leaderboards/local_leaderboards.hpp"
#include "platform/platform_options.hpp"
#include "platform/store/key_value_store.hpp"
#include "race/data/track_names.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys_online.hpp"
#include "shell/profile_keys_tracks.hpp"
#include "shell/startup.hpp"

namespace dh {

std::vector<LeaderboardInfo> trackLeaderboards() {
  std::vector<LeaderboardInfo> boards;
  for (int n = 1; n <= kTracks; ++n)
    boards.push_back({settings::leaderboardId(n), std::to_string(n) + ".  " + std::string(trackName(n))});
  return boards;
}

GameSession::GameSession(const GameOptions& o) {
  PlatformOptions po;
  po.assetDir = o.assetDir;
  po.documentsDir = o.dataDir.empty() ? defaultDocumentsFolder() : o.dataDir;
  po.temporaryDir = o.dataDir.empty() ? defaultTemporaryFolder() : o.dataDir / "tmp";
  po.deviceAudio = !o.headless;
  po.soundFile = o.soundFile;
  po.waitForNetwork = o.headless;
  po.adFill = o.adFill;
  po.leaderboardsFail = o.leaderboardsFail;
  po.leaderboards = trackLeaderboards();
  po.serverCertificates = o.serverCertificates;
  platform_ = std::make_unique<Platform>(po);
  platform_->device.setKeyboard(!o.headless || o.keyboard);
  // The headless game's window; the real one lays itself out when it opens.
  if (o.headless && o.window)
    platform_->screen.fitWindow(static_cast<float>(o.window->width), static_cast<float>(o.window->height));
  context_ = std::make_unique<AppContext>(*platform_, o.serverUrl, o.seed);
  if (o.autopilot) {
    // every race that opens is driven by the autopilot, through the race's own controls
    platform_->beforeDraw.push_back([this] {
      if (Scene* s = context_->scenes.currentScene()) s->setAutopilot(true);
    });
  }
  // The global boards take laps from a signed-up player only; the identity is read each time,
  // since the player may sign up during the run.
  AppContext& c = *context_;
  platform_->leaderboards.setAccount([&c]() -> std::optional<OnlineAccount> {
    Profile profile = c.profile();
    const auto id = online::identityOf(profile.amount(keys::kUserID));
    if (!id) return std::nullopt;
    return OnlineAccount{c.serverUrl, *id, static_cast<int>(profile.whole(keys::kTrackID))};
  });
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

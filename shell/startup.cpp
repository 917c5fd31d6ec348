#include "shell/startup.hpp"

#include "build_settings.hpp"
#include "log/log.hpp"
#include "platform/device/device.hpp"
#include "platform/platform.hpp"
#include "shell/adverts.hpp"
#include "shell/profile_defaults.hpp"
#include "shell/unpaid_race.hpp"

namespace dh {

bool onKeyEvent(Globals& globals, const KeyEvent& event) {
  if (event.keyName != "back" && event.keyName != "menu") return false;
  if (event.phase == "down" && event.keyName == "back" && globals.backFunc) {
    // Running a copy keeps the callable alive while backFunc is assigned anew.
    auto action = globals.backFunc;  // the action may replace backFunc
    action();
  }
  // Key releases and a back press with no backFunc end here too, so the device gets neither key.
  return true;
}

void startGame(AppContext& ctx) {
  Platform& p = ctx.platform;
  Globals& g = ctx.globals;

  // 1. Status bar hidden; multitouch is always on in this platform.
  p.device.setStatusBarHidden(true);
  // 2.
  g.IsAndroid = true;
  g.GoogleInit = false;
  g.EventLog = "login";
  // 3.
  ctx.sounds.load(p.audio, p.stage.assetDir());
  // 4. and 5.
  Profile profile = ctx.profile();
  const int written = writeMissingDefaults(profile);
  g.MyNetwork = "admob";
  if (!profile.save()) log::error("startup", "the profile could not be saved");
  if (written > 0) log::info("startup", "wrote ", written, " profile defaults");
  // 6.
  g.AdShowing = false;
  g.AdType = 1;
  g.SceneToGo = "menu";
  g.ShowInter = false;
  p.ads.init("admob", settings::bannerUnitId, [&g](const AdEvent& e) { adListener(g, e); });
  p.ads.setClickThrough(settings::storeUrl, [&p](const std::string& url) { p.device.openUrl(url); });
  // 7.
  g.CarTyper = "b";
  g.TrackID = 1;
  g.CarType = 1;
  // 8.
  p.ads.load("interstitial", settings::interstitialUnitId);
  g.AdDelay = true;
  // 9.
  if (g.IsAndroid) {
    g.backFunc = nullptr;
    p.input.setKeyHandler([&g](const KeyEvent& e) { return onKeyEvent(g, e); });
  }
  // An interrupted app may never come back (a phone kills a hidden page): what the profile
  // holds is written now.
  p.device.addInterruptListener([&ctx] {
    if (!ctx.profile().save()) log::error("startup", "the profile could not be saved");
  });
  // 10. A race finished before the game was closed and not yet paid goes on to its results.
  std::string first = "menu";
  if (const auto unpaid = unpaidRace(profile)) {
    first = resumeUnpaidRace(g, *unpaid);
    log::info("startup", "the last race is not paid yet; going on to \"", first, "\"");
  }
  ctx.gotoScene(profile.flag(keys::kShowAds) ? "ad" : first);
  ctx.scenes.applyPending();
}

}  // namespace dh

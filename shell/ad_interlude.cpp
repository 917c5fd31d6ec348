// The advert interlude "ad": stands between a finished race (or start-up) and the next
// screen, gives an interstitial its moment, then goes on to the scene in SceneToGo.
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "shell/adverts.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys.hpp"

namespace dh {
namespace {

class AdInterlude : public Scene {
 public:
  using Scene::Scene;

  void create(Group& view) override {
    Stage& stage = ctx.platform.stage;
    furniture::background(ctx, view);
    loadImage_ = stage.newImage(view, "images/load.png", 150, 50, kContentWidth / 2, kContentHeight / 2);
    continue_ = furniture::button(ctx, view, "butcontinue", {kContentWidth / 2, kContentHeight / 2},
                                  [this] { goOn(); });
    continue_->alpha = 0;  // hidden, and so not tappable, until the advert has had its time
    showAds_ = ctx.profile().flag(keys::kShowAds);
    ctx.globals.backFunc = [] {};

    if (!showAds_) {
      after(500, [this] { goOn(); });
      return;
    }
    if (ctx.globals.AdDelay) {
      after(3000, [this] { request(); });
    } else {
      request();
    }
  }

 private:
  void request() {
    Globals& g = ctx.globals;
    g.AdType = 2;
    ctx.platform.ads.setCurrentProvider("admob");
    if (g.ShowInter) showAd(ctx, "interstitial");
    const double checkAfter = g.AdDelay ? 2000 : 3000;
    g.AdDelay = false;
    g.CheckAdTimer = after(checkAfter, [this] { check(); });
  }

  void check() {
    if (!ctx.globals.AdShowing) {
      // No advert came up, or it failed: go on by ourselves.
      HideAds(ctx);
      ctx.globals.AdShowing = false;
      goOn();
      return;
    }
    after(500, [this] {
      continue_->alpha = 1;
      loadImage_->alpha = 0;
    });
  }

  void goOn() {
    if (leaving_) return;  // a tap and the timer must not open the next scene twice
    leaving_ = true;
    HideAds(ctx);
    if (showAds_) {
      ctx.globals.AdType = 1;
      ctx.platform.ads.setCurrentProvider(ctx.globals.MyNetwork);
      showAd(ctx, "banner");
    }
    ctx.gotoScene(ctx.globals.SceneToGo);
  }

  Image* loadImage_ = nullptr;
  Image* continue_ = nullptr;
  bool showAds_ = true;
  bool leaving_ = false;
};

// It draws from the first load alone, so the browser runs it while the screens' pictures come.
const SceneRegistration registration{
    "ad", [](AppContext& c) { return std::make_unique<AdInterlude>(c); }, {}, SceneArt::FirstLoadOnly};

}  // namespace
}  // namespace dh

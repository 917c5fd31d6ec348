// The loading screens "loading" (before a race) and "loading2" (before an online ghost race):
// a picture of how the race is controlled, then the race two seconds later, whatever the
// player does, or once the race's late parts (its track's art and cars, AssetParts) are in
// when they take longer, with a bar over their bytes meanwhile. A part that cannot be fetched
// (no connection) asks to try again.
#include <algorithm>
#include <string>

#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/files/asset_parts.hpp"
#include "platform/native/native.hpp"
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "shell/adverts.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys.hpp"

namespace dh {
namespace {

// The picture of the race controls in the player's layout ("ButConfig" 1 to 3): the touch
// halves, the pedals under the left hand or the steering under the left hand.
const char* picture(int layout) {
  return layout <= 1 ? "images/loading.png" : layout == 2 ? "images/loading2.png" : "images/loading3.png";
}

class LoadingScreen : public Scene {
 public:
  LoadingScreen(AppContext& c, std::string raceScene) : Scene(c), raceScene_(std::move(raceScene)) {}

  void create(Group& view) override {
    furniture::background(ctx, view);
    ctx.platform.stage.newImage(view, picture(ctx.profile().whole(keys::kButConfig)), 300, 150,
                                kContentWidth / 2, kContentHeight / 2);
    ctx.globals.backFunc = [] {};
    parts_ = scenePartsOf(ctx, raceScene_);
    ctx.platform.assetParts.needAll(parts_);  // on their way while the picture shows
    buildProgress(view);
    tick();
  }

 private:
  static constexpr double kShownMs = 2000, kPollMs = 100;
  static constexpr float kBarWidth = 240, kBarHeight = 8, kBarY = 268;

  // A bar over the bytes of every part the race waits for, shown while some are on their way.
  void buildProgress(Group& view) {
    Stage& stage = ctx.platform.stage;
    bar_ = stage.newGroup(view);
    bar_->name = "loadingprogress";
    Rect* track =
        stage.newRect(*bar_, kContentWidth / 2, kBarY, kBarWidth, kBarHeight, {0.08f, 0.06f, 0.05f, 0.75f});
    track->stroke = {0.96f, 0.84f, 0.55f, 1};
    track->strokeWidth = 1.5f;
    track->cornerRadius = kBarHeight / 2;
    fill_ = stage.newRect(*bar_, kContentWidth / 2, kBarY, kBarWidth - 4, kBarHeight - 4,
                          {0.95f, 0.76f, 0.3f, 1});
    fill_->cornerRadius = (kBarHeight - 4) / 2;
    percent_ = stage.newText(*bar_, "", kContentWidth / 2, kBarY + 14, 9);
    showProgress();
  }

  void showProgress() {
    const PartBytes bytes = ctx.platform.assetParts.progress(parts_);
    bar_->isVisible = bytes.all > 0 && bytes.got < bytes.all;
    if (!bar_->isVisible) return;
    const float share = static_cast<float>(bytes.got / bytes.all);
    const float room = kBarWidth - 4;
    fill_->width = std::max(room * share, fill_->height);
    fill_->x = kContentWidth / 2 - room / 2 + fill_->width / 2;
    percent_->setText(std::to_string(static_cast<int>(share * 100)) + " %");
  }

  // Every poll: the bar, then the race once the picture has shown long enough and its parts are in.
  void tick() {
    showProgress();
    if (shownMs_ < kShownMs) {
      shownMs_ += kPollMs;
      after(kPollMs, [this] { tick(); });
      return;
    }
    goWhenReady();
  }

  void goWhenReady() {
    switch (ctx.platform.assetParts.needAll(parts_)) {
      case PartState::Loading:
        after(kPollMs, [this] { tick(); });
        return;
      case PartState::Failed:
        ctx.platform.native.showAlert("No Connection", "The race could not be loaded. Check your connection.",
                                      {"Retry", "Cancel"}, [this](int button) {
                                        if (button == 1)
                                          goWhenReady();
                                        else
                                          ctx.gotoScene("menu");
                                      });
        return;
      case PartState::Ready:
        ctx.platform.audio.stopAll();
        HideAds(ctx);
        ctx.gotoScene(raceScene_);
    }
  }

  std::string raceScene_;
  std::vector<std::string> parts_;
  double shownMs_ = 0;
  Group* bar_ = nullptr;
  Rect* fill_ = nullptr;
  Text* percent_ = nullptr;
};

const SceneRegistration loading{"loading",
                                [](AppContext& c) { return std::make_unique<LoadingScreen>(c, "game"); }};
const SceneRegistration loading2{"loading2",
                                 [](AppContext& c) { return std::make_unique<LoadingScreen>(c, "game2"); }};

}  // namespace
}  // namespace dh

// The loading screens "loading" (before a race) and "loading2" (before an online ghost race):
// a picture of how the race is controlled, then the race two seconds later, whatever the
// player does, or once the race's late parts (its track's art and cars, AssetParts) are in
// when they take longer. A part that cannot be fetched (no connection) asks to try again.
#include "platform/audio/audio.hpp"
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
    after(kShownMs, [this] { goWhenReady(); });
  }

 private:
  static constexpr double kShownMs = 2000, kPollMs = 100;

  void goWhenReady() {
    switch (ctx.platform.assetParts.needAll(parts_)) {
      case PartState::Loading:
        after(kPollMs, [this] { goWhenReady(); });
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
};

const SceneRegistration loading{"loading",
                                [](AppContext& c) { return std::make_unique<LoadingScreen>(c, "game"); }};
const SceneRegistration loading2{"loading2",
                                 [](AppContext& c) { return std::make_unique<LoadingScreen>(c, "game2"); }};

}  // namespace
}  // namespace dh

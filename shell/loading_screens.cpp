// The loading screens "loading" (before a race) and "loading2" (before an online ghost race):
// a picture of how the race is controlled, then the race two seconds later, whatever the
// player does.
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "shell/adverts.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"
#include "shell/profile.hpp"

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
    after(2000, [this] {
      ctx.platform.audio.stopAll();
      HideAds(ctx);
      ctx.gotoScene(raceScene_);
    });
  }

 private:
  std::string raceScene_;
};

const SceneRegistration loading{"loading",
                                [](AppContext& c) { return std::make_unique<LoadingScreen>(c, "game"); }};
const SceneRegistration loading2{"loading2",
                                 [](AppContext& c) { return std::make_unique<LoadingScreen>(c, "game2"); }};

}  // namespace
}  // namespace dh

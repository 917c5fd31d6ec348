// The online hub "multi": the home screen of the online mode. It leads to the two race lists,
// to creating a race of one's own, to the change of name and to the choice of the online car.
#include "online/multi.hpp"

#include "online/ui/car_pictures.hpp"
#include "online/ui/text_helpers.hpp"
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys_cars.hpp"
#include "shell/profile_keys_online.hpp"

namespace dh::online {
namespace {

using namespace hub_layout;

class Hub : public Scene {
 public:
  using Scene::Scene;

  void create(Group& view) override {
    Stage& stage = ctx.platform.stage;
    Profile profile = ctx.profile();
    furniture::background(ctx, view);
    furniture::title(ctx, view, "multi");
    furniture::CoinPanel coins(ctx, view);
    stage.newImage(view, "images/win.png", 400, 30, kStrip.x, kStrip.y);

    Globals& g = ctx.globals;
    furniture::button(ctx, view, "butdownload", kDownload, [this, &g] {
      g.CreateRace = false;
      ctx.gotoScene("downloadrace");
    });
    furniture::button(ctx, view, "butsearch", kSearch, [this, &g] {
      g.CreateRace = false;
      ctx.gotoScene("searchrace");
    });
    furniture::button(ctx, view, "butcreate", kCreate, [this, &g] {
      g.CreateRace = true;
      g.GameType = "multi";
      ctx.gotoScene("selecttrack");
    });
    furniture::button(ctx, view, "butupdate", kUpdate, [this] { ctx.gotoScene("update"); });
    furniture::button(ctx, view, "butselectcar", kSelectCar, [this, &g] {
      g.GameType = "multi";
      ctx.gotoScene("selectcar");
    });
    furniture::button(ctx, view, "butback", kBack, [this] { ctx.gotoScene("menu"); });
    g.backFunc = [this] { ctx.gotoScene("menu"); };

    // The name on a dark strip of its own, so it reads between the buttons.
    const std::string shown =
        fitText(stage.textMeasure(), "Username: " + profile.text(keys::kUserName), 12, kUserNameWidth - 8);
    Rect* strip =
        stage.newRect(view, kUserName.x, kUserName.y, kUserNameWidth, 16, {0.08f, 0.07f, 0.06f, 0.7f});
    strip->cornerRadius = 8;
    stage.newText(view, shown, kUserName.x, kUserName.y, 12)->name = "username";
    const int carType = profile.whole(keys::kMultiCarType);
    const int car = profile.whole(keys::kMultiCar);
    stage.newImage(view, carPicture(carType, car), 45, 27, kCar.x, kCar.y)->name = "onlinecar";
  }
};

const SceneRegistration registration{"multi", [](AppContext& c) { return std::make_unique<Hub>(c); }};

}  // namespace
}  // namespace dh::online

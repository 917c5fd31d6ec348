// The upload failure screen "uploaderror": the recording stays on the device, so Try again
// sends the same race once more.
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"

namespace dh::online {
namespace {

class UploadError : public Scene {
 public:
  using Scene::Scene;

  void create(Group& view) override {
    furniture::background(ctx, view);
    furniture::title(ctx, view, "error");
    furniture::CoinPanel coins(ctx, view);
    ctx.platform.stage.newImage(view, "images/error.png", 400, 50, 240, 150);
    furniture::button(ctx, view, "buttryagain", {240, 205}, [this] { ctx.gotoScene("upload"); });
    furniture::backButton(ctx, view, [this] { ctx.gotoScene("multi"); });
  }
};

const SceneRegistration registration{"uploaderror",
                                     [](AppContext& c) { return std::make_unique<UploadError>(c); }};

}  // namespace
}  // namespace dh::online

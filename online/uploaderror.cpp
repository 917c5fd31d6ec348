// The upload failure screen "uploaderror": the recording stays on the device, so Try again
// sends the same race once more. When the service refused the race and said why, its reason
// stands where the connection message would, and Try again is offered only if sending the
// same race again may succeed (a limit that passes, say).
#include "platform/platform.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"
#include "shell/widgets/text_box.hpp"

namespace dh::online {
namespace {

class UploadError : public Scene {
 public:
  using Scene::Scene;

  void create(Group& view) override {
    furniture::background(ctx, view);
    furniture::title(ctx, view, "error");
    furniture::CoinPanel coins(ctx, view);
    const auto& refusal = ctx.globals.UploadRefusal;
    if (!refusal) {
      ctx.platform.stage.newImage(view, "images/error.png", 400, 50, 240, 150);
    } else {
      widgets::textBox(ctx.platform.stage, view, refusal->reason,
                       {.centre = {240, 145}, .width = 400, .height = 72, .size = 15, .lineHeight = 18});
    }
    if (!refusal || refusal->mayPassLater)
      furniture::button(ctx, view, "buttryagain", {240, 205}, [this] { ctx.gotoScene("upload"); });
    furniture::backButton(ctx, view, [this] { ctx.gotoScene("multi"); });
  }
};

const SceneRegistration registration{"uploaderror",
                                     [](AppContext& c) { return std::make_unique<UploadError>(c); }};

}  // namespace
}  // namespace dh::online

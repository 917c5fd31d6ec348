// The time limit screen "300rule": a race over 300 seconds is not uploaded; the picture says so.
#include "platform/platform.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"

namespace dh::online {
namespace {

class TimeLimit : public Scene {
 public:
  using Scene::Scene;

  void create(Group& view) override {
    furniture::background(ctx, view);
    furniture::title(ctx, view, "300");
    furniture::CoinPanel coins(ctx, view);
    ctx.platform.stage.newImage(view, "images/rule.png", 400, 150, 240, 178);
    furniture::backButton(ctx, view, [this] { ctx.gotoScene("multi"); });
  }
};

const SceneRegistration registration{"300rule", [](AppContext& c) { return std::make_unique<TimeLimit>(c); }};

}  // namespace
}  // namespace dh::online

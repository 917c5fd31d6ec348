// The championship race settings "champracesettings": the one-race engine and tyre upgrades
// before an event's race. The laps were set when the championship was set up.
#include <memory>

#include "modes/champ/champ_layout.hpp"
#include "shell/widgets/upgrade_purchase.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"

namespace dh {
namespace {

using namespace champ::layout;

class ChampRaceSettings : public Scene {
 public:
  using Scene::Scene;

  void create(Group& view) override {
    furniture::background(ctx, view);
    furniture::title(ctx, view, "racesettings");
    coins_ = std::make_unique<furniture::CoinPanel>(ctx, view);
    upgrades_ = std::make_unique<widgets::UpgradeRows>(ctx, view, *coins_, kEngineRow);
    furniture::button(ctx, view, "butstartrace", furniture::kForwardPosition,
                      [this] { ctx.gotoScene("loading"); });
    furniture::backButton(ctx, view, [this] { back(); });
  }

 private:
  void back() { ctx.gotoScene("champstart"); }

  std::unique_ptr<furniture::CoinPanel> coins_;
  std::unique_ptr<widgets::UpgradeRows> upgrades_;
};

const SceneRegistration registration{"champracesettings",
                                     [](AppContext& c) { return std::make_unique<ChampRaceSettings>(c); }};

}  // namespace
}  // namespace dh

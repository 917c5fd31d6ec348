// The online race settings "multiracesettings": the one-race engine and tyre upgrades before a
// ghost race, then Start Race (Create Race for a race of one's own) through the loading screen.
// The online race is always ten laps, so there is no laps control.
#include <memory>

#include "shell/widgets/upgrade_purchase.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"

namespace dh::online {
namespace {

constexpr Point kEngineRow{240, 150};  // centred; the tyre row lies below it

class MultiRaceSettings : public Scene {
 public:
  using Scene::Scene;

  void create(Group& view) override {
    const bool creating = ctx.globals.CreateRace.value_or(false);
    furniture::background(ctx, view);
    furniture::title(ctx, view, "racesettings");
    coins_ = std::make_unique<furniture::CoinPanel>(ctx, view);
    upgrades_ = std::make_unique<widgets::UpgradeRows>(ctx, view, *coins_, kEngineRow);
    furniture::button(ctx, view, creating ? "butcreaterace" : "butstartrace", furniture::kForwardPosition,
                      [this] { ctx.gotoScene("loading2"); });
    furniture::backButton(ctx, view, [this] { back(); });
  }

 private:
  // A race of one's own goes back to the track; a downloaded one to the list it came from.
  void back() {
    const Globals& g = ctx.globals;
    if (g.CreateRace.value_or(false)) {
      ctx.gotoScene("selecttrack");
      return;
    }
    const std::string list = g.GoBackMulti.value_or("");
    ctx.gotoScene(list == "downloadrace" || list == "searchrace" ? list : "multi");
  }

  std::unique_ptr<furniture::CoinPanel> coins_;
  std::unique_ptr<widgets::UpgradeRows> upgrades_;
};

const SceneRegistration registration{"multiracesettings",
                                     [](AppContext& c) { return std::make_unique<MultiRaceSettings>(c); }};

}  // namespace
}  // namespace dh::online

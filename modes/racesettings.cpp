// The single race settings "racesettings": the laps of the race and the one-race engine and
// tyre upgrades, then Start Race through the loading screen into the race.
#include <memory>

#include "shell/widgets/laps_control.hpp"
#include "shell/widgets/upgrade_purchase.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"

namespace dh {
namespace {

constexpr Point kLapsPanel{108, 180};
constexpr Point kEngineRow{338, 145};  // the tyre row lies below it

class RaceSettings : public Scene {
 public:
  using Scene::Scene;

  void create(Group& view) override {
    furniture::background(ctx, view);
    furniture::title(ctx, view, "racesettings");
    coins_ = std::make_unique<furniture::CoinPanel>(ctx, view);
    laps_ = std::make_unique<widgets::LapsControl>(
        ctx, view,
        widgets::LapsControlDef{
            .key = &keys::kNoLapsSingle, .labelImage = "images/nolaps.png", .centre = kLapsPanel});
    upgrades_ = std::make_unique<widgets::UpgradeRows>(ctx, view, *coins_, kEngineRow);
    furniture::button(ctx, view, "butstartrace", furniture::kForwardPosition,
                      [this] { ctx.gotoScene("loading"); });
    furniture::backButton(ctx, view, [this] { back(); });
  }

 private:
  void back() { ctx.gotoScene("selecttrack"); }

  std::unique_ptr<furniture::CoinPanel> coins_;
  std::unique_ptr<widgets::LapsControl> laps_;
  std::unique_ptr<widgets::UpgradeRows> upgrades_;
};

const SceneRegistration registration{"racesettings",
                                     [](AppContext& c) { return std::make_unique<RaceSettings>(c); }};

}  // namespace
}  // namespace dh

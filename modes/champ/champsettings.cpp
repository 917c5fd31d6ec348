// The championship set-up "champsettings": the laps of every race of the new championship.
// Continue marks the championship as set up, so it can be resumed from then on.
#include <memory>

#include "modes/champ/champ_layout.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"
#include "shell/profile.hpp"
#include "shell/widgets/laps_control.hpp"

namespace dh {
namespace {

using namespace champ::layout;

class ChampSettings : public Scene {
 public:
  using Scene::Scene;

  void create(Group& view) override {
    furniture::background(ctx, view);
    furniture::title(ctx, view, "champsettings");
    coins_ = std::make_unique<furniture::CoinPanel>(ctx, view);
    laps_ = std::make_unique<widgets::LapsControl>(
        ctx, view,
        widgets::LapsControlDef{
            .key = &keys::kNoLapsChamp2, .labelImage = "images/nolaps1.png", .centre = kLapsPanel});
    furniture::button(ctx, view, "butcontinue", furniture::kForwardPosition, [this] { begin(); });
    furniture::backButton(ctx, view, [this] { back(); });
  }

 private:
  void begin() {
    Profile profile = ctx.profile();
    profile.set(keys::kChampMode, true);
    profile.save();
    ctx.gotoScene("champstart");
  }
  // "ChampMode" stays as it was: an earlier championship can still be resumed.
  void back() { ctx.gotoScene("selectcar"); }

  std::unique_ptr<furniture::CoinPanel> coins_;
  std::unique_ptr<widgets::LapsControl> laps_;
};

const SceneRegistration registration{"champsettings",
                                     [](AppContext& c) { return std::make_unique<ChampSettings>(c); }};

}  // namespace
}  // namespace dh

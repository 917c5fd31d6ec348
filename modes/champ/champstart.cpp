// The championship event screen "champstart": the hub of a running championship. It shows
// the current event's track and heat draw and leads to the race, the standings or the menu.
// It writes nothing, so leaving it keeps the championship as it was.
#include <algorithm>
#include <string>

#include "modes/champ/champ_layout.hpp"
#include "modes/champ/champ_state.hpp"
#include "platform/platform.hpp"
#include "rules/class_codes.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"

namespace dh {
namespace {

using namespace champ::layout;

class ChampStart : public Scene {
 public:
  using Scene::Scene;

  void create(Group& view) override {
    Profile profile = ctx.profile();
    champ::Championship championship = champ::readChampionship(profile);
    champ::repairDraw(ctx, profile, championship);
    profile.save();

    furniture::background(ctx, view);
    furniture::title(ctx, view, "champ");
    coins_ = std::make_unique<furniture::CoinPanel>(ctx, view);

    buildTrackLabel(view, std::clamp(championship.track, 1, champ::kEventCount));
    buildHeats(view, championship);

    furniture::button(ctx, view, "butstandings", kStandingsTop, [this] { ctx.gotoScene("champstandings"); });
    furniture::button(ctx, view, "butstartrace", furniture::kForwardPosition,
                      [this] { ctx.gotoScene("champracesettings"); });
    furniture::backButton(ctx, view, [this] { ctx.gotoScene("menu"); });
  }

 private:
  void buildTrackLabel(Group& view, int track) {
    Stage& stage = ctx.platform.stage;
    const std::string n = std::to_string(track);
    stage.newImage(view, "images/track" + n + "/track.png", 100, 50, kTrackThumb.x, kTrackThumb.y);
    stage.newImage(view, "images/speedway.png", 100, 40, kSpeedwayLabel.x, kSpeedwayLabel.y);
    stage.newImage(view, "images/" + n + ".png", 100, 40, kRoundNumber.x, kRoundNumber.y);
  }

  // Heat k shows entries 4k-3 to 4k of the draw, two columns of two, top to bottom; the first
  // car of heat 1 is the player's, on the highlighted tile.
  void buildHeats(Group& view, const champ::Championship& championship) {
    Stage& stage = ctx.platform.stage;
    for (int heat = 0; heat < champ::kHeatCount; ++heat) {
      const float px = kHeatPanelX[static_cast<size_t>(heat)];
      stage.newImage(view, "images/heatbg.png", kHeatPanelWidth, kHeatPanelHeight, px, kHeatPanelY);
      stage.newImage(view, "images/heat" + std::to_string(heat + 1) + ".png", 100, 40, px,
                     kHeatPanelY + kHeatHeaderDy);
      for (int slot = 0; slot < champ::kHeatSize; ++slot) {
        const size_t entry = static_cast<size_t>(heat * champ::kHeatSize + slot);
        if (entry >= championship.heats.size()) break;
        const float x = px + kHeatColumnDx[static_cast<size_t>(slot / 2)];
        const float y = kHeatPanelY + kHeatRowDy[static_cast<size_t>(slot % 2)];
        const bool player = entry == 0;
        stage.newImage(view, player ? "images/carbgc2.png" : "images/carbgc.png", kEventTileWidth,
                       kEventTileHeight, x, y);
        stage.newImage(view, rules::carImage(championship.classCode, championship.heats[entry]),
                       kEventCarWidth, kEventCarHeight, x, y);
      }
    }
  }

  std::unique_ptr<furniture::CoinPanel> coins_;
};

const SceneRegistration registration{"champstart",
                                     [](AppContext& c) { return std::make_unique<ChampStart>(c); }};

}  // namespace
}  // namespace dh

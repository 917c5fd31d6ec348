// The championship standings "champstandings": the twelve cars ranked by points, four
// columns of three, the player's car picked out in gold. It writes nothing.
#include <memory>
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

constexpr size_t kRowsPerColumn = kStandingsRowY.size();
// Also keeps the column lookup in entry() within bounds for ranks 1 to 12.
static_assert(kStandingsColumnX.size() * kStandingsRowY.size() == champ::kFieldSize, "every car has a place");

// Reads the championship once on entry and lays out one entry per rank. Only whether it is
// complete is kept afterwards, to choose where the back button leads.
class ChampStandings : public Scene {
 public:
  using Scene::Scene;

  void create(Group& view) override {
    const champ::Championship championship = champ::readChampionship(ctx.profile());
    // Stored in a member because back() runs on a later press, when the local snapshot is gone.
    complete_ = championship.complete();

    furniture::background(ctx, view);
    furniture::title(ctx, view, "champ");
    coins_ = std::make_unique<furniture::CoinPanel>(ctx, view);

    const champ::Standings order = champ::standingsOrder(championship.points);
    for (size_t i = 0; i < order.size(); ++i) {
      const int car = order[i];
      // The rank comes from the position i, but the points are looked up by car index. If car 9
      // leads, this passes rank 1 with points[8].
      entry(view, static_cast<int>(i) + 1, car, championship.points[static_cast<size_t>(car - 1)],
            car == championship.car, championship.classCode);
    }

    furniture::backButton(ctx, view, [this] { back(); });
  }

 private:
  // Rank r stands in column (r - 1) / 3, row (r - 1) % 3: ranks run down each column.
  void entry(Group& view, int rank, int car, int points, bool player, const std::string& classCode) {
    Stage& stage = ctx.platform.stage;
    // Rank 8 gives 7, so column 7 / 3 = 2 and row 7 % 3 = 1, both counted from 0.
    const auto at = static_cast<size_t>(rank - 1);
    const float x = kStandingsColumnX[at / kRowsPerColumn];
    const float y = kStandingsRowY[at % kRowsPerColumn];
    const Color color = player ? kPlayerText : colors::white;

    Text* rankText = stage.newText(view, std::to_string(rank) + ": ", x + kRankRightOfTile, y - 4, 17,
                                   Anchor::Right, color);
    // The rank text is anchored at its right edge, so half its width is taken off to find its
    // middle. The points then sit centred under both "1: " and the wider "12: ", which is why the
    // rank text has to be created first.
    const float rankCentre = x + kRankRightOfTile - rankText->width() / 2;
    stage.newText(view, std::to_string(points) + " Pts", rankCentre, y + kPointsBelowRank - 4, 9,
                  Anchor::Centre, color);
    // The tile and the car share one centre, so the tile is added first to lie behind the car.
    stage.newImage(view, player ? "images/carbgc2.png" : "images/carbgc.png", kEventTileWidth,
                   kEventTileHeight, x, y);
    stage.newImage(view, rules::carImage(classCode, car), kEventCarWidth, kEventCarHeight, x, y);
  }

  // Leads to the final screen once all events are run, otherwise to the start of the current
  // event.
  void back() { ctx.gotoScene(complete_ ? "champfinal" : "champstart"); }

  bool complete_ = false;
  std::unique_ptr<furniture::CoinPanel> coins_;
};

// Constructed during static initialisation, tying the name to a factory for the scene. The final
// screen's standings button goes to this same name, so the two must match.
const SceneRegistration registration{"champstandings",
                                     [](AppContext& c) { return std::make_unique<ChampStandings>(c); }};

}  // namespace
}  // namespace dh

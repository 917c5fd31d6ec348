// The race scene "game": a race of the player against three opponents on one of the ten
// ovals. What every race does is in RaceSceneBase; this scene reads the single race's or the
// championship's settings and grid, and hands the finishing order on when the race is over.
#include <memory>
#include <optional>
#include <vector>

#include "log/log.hpp"
#include "platform/platform.hpp"
#include "race/race_scene_base.hpp"
#include "race/race_view.hpp"
#include "shell/app_context.hpp"
#include "shell/unpaid_race.hpp"

namespace dh::race {
namespace {

std::vector<int> gridNumbers(const Grid& grid) {
  std::vector<int> numbers{grid.player.carIndex, grid.player.slot};
  for (const GridEntry& op : grid.opponents) numbers.insert(numbers.end(), {op.carIndex, op.slot});
  return numbers;
}

std::optional<Grid> gridOfNumbers(const std::vector<int>& numbers, int playerCar) {
  if (numbers.size() != 2 * (kOpponentCount + 1) || numbers[0] != playerCar) return std::nullopt;
  Grid grid{{numbers[0], numbers[1]}, {}};
  for (std::size_t i = 0; i < grid.opponents.size(); ++i)
    grid.opponents[i] = {numbers[2 * i + 2], numbers[2 * i + 3]};
  return grid;
}

// The championship's grid from its heats; else the one drawn before the loading screen, or
// one drawn now.
Grid drawGrid(AppContext& ctx, const RaceSettings& s) {
  if (s.championship) {
    if (auto grid = championshipGrid(s.champHeats, s.playerCar)) return *grid;
    log::warn("race", "ChampHeats \"", s.champHeats, "\" has no grid for car ", s.playerCar, "; drawing one");
  }
  return drawSingleGrid(s.playerCar, [&ctx](int lo, int hi) { return ctx.randomInt(lo, hi); });
}

Grid takeGrid(AppContext& ctx, const RaceSettings& s) {
  const auto drawn = gridOfNumbers(ctx.globals.NextGrid, s.playerCar);
  ctx.globals.NextGrid.clear();
  return drawn ? *drawn : drawGrid(ctx, s);
}

class RaceScene : public RaceSceneBase {
 public:
  using RaceSceneBase::RaceSceneBase;

  void create(Group& view) override {
    Profile profile = ctx.profile();
    const std::string gameType = ctx.globals.GameType.value_or("Single");
    const RaceSettings s = readRaceSettings(profileReader(profile), gameType, ctx.globals.CarTyper);

    const RandomInt random = [this](int lo, int hi) { return ctx.randomInt(lo, hi); };
    RaceSetup setup = setupFrom(s);
    setup.grid = takeGrid(ctx, s);
    drawOpponentUpgrades(setup, random);
    buildRace(view, s, setup);
  }

 private:
  // The order is final at the player's finish: stored then, with the lap record and the mark
  // that the race is not paid yet, so closing the game before the results keeps the race.
  void storeFinish() override {
    Profile p = ctx.profile();
    storeBestLap(p);
    p.set(keys::kSingleResult, race().resultText());
    markUnpaid(p, {settings().championship ? "champresults" : "results",
                   std::string(settings().carClass->code), ctx.globals.NewBestLap.value_or(false)});
    p.save();
  }

  void endRace() override {
    ctx.platform.audio.stopAll();
    removeStuff();
    ctx.globals.SceneToGo = settings().championship ? "champresults" : "results";
    ctx.gotoScene("ad");
  }
};

// The track's art and the sheets of the four cars of the race, whose grid is drawn now.
std::vector<std::string> raceParts(AppContext& ctx) {
  Profile profile = ctx.profile();
  const RaceSettings s =
      readRaceSettings(profileReader(profile), ctx.globals.GameType.value_or("Single"), ctx.globals.CarTyper);
  const Grid grid = drawGrid(ctx, s);
  ctx.globals.NextGrid = gridNumbers(grid);
  std::vector<std::string> parts{trackArtPart(s.track), carSheet(grid.player.carIndex, *s.carClass)};
  for (const GridEntry& op : grid.opponents) parts.push_back(carSheet(op.carIndex, *s.carClass));
  return parts;
}

const SceneRegistration registration{"game", [](AppContext& c) { return std::make_unique<RaceScene>(c); },
                                     raceParts};

}  // namespace
}  // namespace dh::race

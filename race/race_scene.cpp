// The race scene "game": a race of the player against three opponents on one of the ten
// ovals. What every race does is in RaceSceneBase; this scene reads the single race's or the
// championship's settings and grid, and hands the finishing order on when the race is over.
#include <memory>

#include "log/log.hpp"
#include "platform/platform.hpp"
#include "race/race_scene_base.hpp"
#include "race/race_view.hpp"
#include "shell/app_context.hpp"
#include "shell/unpaid_race.hpp"

namespace dh::race {
namespace {

class RaceScene : public RaceSceneBase {
 public:
  using RaceSceneBase::RaceSceneBase;

  void create(Group& view) override {
    Profile profile = ctx.profile();
    const std::string gameType = ctx.globals.GameType.value_or("Single");
    const RaceSettings s = readRaceSettings(profileReader(profile), gameType, ctx.globals.CarTyper);

    RaceSetup setup = setupFrom(s);
    setup.seed = ctx.random();  // the race draws its field and its lines from its own seed
    std::optional<Grid> grid;
    if (s.championship) {
      grid = championshipGrid(s.champHeats, s.playerCar);
      if (!grid)
        log::warn("race", "ChampHeats \"", s.champHeats, "\" has no grid for car ", s.playerCar,
                  "; drawing one");
    }
    drawField(setup, s.playerCar, grid);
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

// The track's art and the sheets of the whole class: the opponents are drawn when the race opens.
std::vector<std::string> raceParts(AppContext& ctx) {
  Profile profile = ctx.profile();
  const RaceSettings s =
      readRaceSettings(profileReader(profile), ctx.globals.GameType.value_or("Single"), ctx.globals.CarTyper);
  std::vector<std::string> parts{trackArtPart(s.track)};
  for (int car = 1; car <= kCarsPerClass; ++car) parts.push_back(carSheet(car, *s.carClass));
  return parts;
}

const SceneRegistration registration{"game", [](AppContext& c) { return std::make_unique<RaceScene>(c); },
                                     raceParts};

}  // namespace
}  // namespace dh::race

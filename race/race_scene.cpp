// The race scene "game": a race of the player against three opponents on one of the ten
// ovals. What every race does is in RaceSceneBase; this scene reads the single race's or the
// championship's settings and grid, and hands the finishing order on when the race is over.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "log/log.hpp"
#include "platform/platform.hpp"
#include "race/race_scene_base.hpp"
#include "race/race_view.hpp"
#include "shell/profile_keys.hpp"
#include "shell/app_context.hpp"
#include "shell/unpaid_race.hpp"

namespace dh::race {
namespace {

// The championship's grid from its heats, when they hold one (else the race draws one).
std::optional<Grid> heatsGrid(const RaceSettings& s, bool warn) {
  if (!s.championship) return std::nullopt;
  auto grid = championshipGrid(s.champHeats, s.playerCar);
  if (!grid && warn)
    log::warn("race", "ChampHeats \"", s.champHeats, "\" has no grid for car ", s.playerCar, "; drawing one");
  return grid;
}

// The seed drawn before the loading screen, whose field's cars are the sheets it fetched; a new
// one when the race was opened without it.
std::uint64_t takeSeed(AppContext& ctx) {
  const std::optional<std::uint64_t> drawn = ctx.globals.NextRaceSeed;
  ctx.globals.NextRaceSeed.reset();
  return drawn ? *drawn : ctx.random();
}

class RaceScene : public RaceSceneBase {
 public:
  using RaceSceneBase::RaceSceneBase;

  void create(Group& view) override {
    Profile profile = ctx.profile();
    const std::string gameType = ctx.globals.GameType.value_or("Single");
    const RaceSettings s = readRaceSettings(profileReader(profile), gameType, ctx.globals.CarTyper);

    RaceSetup setup = setupFrom(s);
    setup.seed = takeSeed(ctx);  // the race draws its field and its lines from its own seed
    drawField(setup, s.playerCar, heatsGrid(s, true));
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

// The track's art and the sheets of the four cars of the race: its seed is drawn now, and with
// it the field the race will draw.
std::vector<std::string> raceParts(AppContext& ctx) {
  Profile profile = ctx.profile();
  const RaceSettings s =
      readRaceSettings(profileReader(profile), ctx.globals.GameType.value_or("Single"), ctx.globals.CarTyper);
  RaceSetup setup = setupFrom(s);
  setup.seed = ctx.random();
  ctx.globals.NextRaceSeed = setup.seed;
  drawField(setup, s.playerCar, heatsGrid(s, false));
  std::vector<std::string> parts{trackArtPart(s.track), carSheet(setup.grid.player.carIndex, *s.carClass)};
  for (const GridEntry& op : setup.grid.opponents) parts.push_back(carSheet(op.carIndex, *s.carClass));
  return parts;
}

const SceneRegistration registration{"game", [](AppContext& c) { return std::make_unique<RaceScene>(c); },
                                     raceParts};

}  // namespace
}  // namespace dh::race

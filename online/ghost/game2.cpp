// The ghost race "game2": the race of the online mode. The race scene with a field of two,
// the player and the ghost, over 10 laps. The player's race is recorded into "data.txt" so it
// can be uploaded; the ghost replays a downloaded recording (OpGame). When the player creates
// a race (CreateRace true) the ghost is there but unseen and never moves: a race against the
// clock.
#include <cmath>
#include <memory>
#include <optional>

#include "formats/numbers.hpp"
#include "formats/protocol.hpp"
#include "log/log.hpp"
#include "online/ghost/ghost_recorder.hpp"
#include "online/ghost/ghost_replay.hpp"
#include "platform/files/files.hpp"
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "race/data/game_counts.hpp"
#include "race/race_scene_base.hpp"
#include "race/race_view.hpp"
#include "shell/app_context.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys_online.hpp"
#include "shell/unpaid_race.hpp"

namespace dh::ghost {
namespace {

using race::RaceWorld;

// A whole number from a global, or the fallback when it is unset, not whole or out of range.
int wholeGlobal(std::optional<double> value, int lo, int hi, int fallback) {
  if (!value || !std::isfinite(*value)) return fallback;
  const double whole = std::round(*value);
  return whole >= lo && whole <= hi ? static_cast<int>(whole) : fallback;
}

// The ghost's car: the downloaded race's (OtherCar of the class CarType), or car 1 of the sprint
// cars when the player creates a race.
race::GhostSetup ghostCar(const Globals& g) {
  race::GhostSetup ghost;
  const bool creating = g.CreateRace.value_or(false);
  ghost.carIndex = creating ? 1 : wholeGlobal(g.OtherCar, 1, kCarsPerClass, 1);
  ghost.carClass = &race::carClassByIndex(creating ? 1 : wholeGlobal(g.CarType, 1, kClasses, 4));
  return ghost;
}

class GhostRaceScene : public race::RaceSceneBase {
 public:
  using RaceSceneBase::RaceSceneBase;
  ~GhostRaceScene() override { recorder_.close(); }

  void create(Group& screen) override {
    Globals& g = ctx.globals;
    creating_ = g.CreateRace.value_or(false);
    Profile profile = ctx.profile();
    const race::RaceSettings s = race::readGhostRaceSettings(race::profileReader(profile));
    g.CarTyper = std::string(s.carClass->code);
    if (creating_) {
      g.OtherCar = 1;
      g.SideID = 1;
      g.CarType = 1;
      g.CarNumber = 1;
    }

    race::RaceSetup setup = race::setupFrom(s);
    setup.grid.player = {s.playerCar, wholeGlobal(g.SideID, 1, 1, 2)};  // slot 1 when SideID is 1
    setup.ghost = ghostCar(g);
    buildRace(screen, s, setup);

    if (const auto file = ctx.platform.files.pathFor(protocol::kRecordingFile, Folder::Documents)) {
      recorder_.open(*file, race().position(race().player()));
    }
    const race::OpponentCar& car = race().opponents()[0];
    if (creating_) {
      view().opponentSprite(0).sprite()->isVisible = false;
      view().opponentDot(0).isVisible = false;
      hud().hidePlaces();
    } else {
      recording_ = g.OpGame.value_or(std::vector<std::string>{});
      replay_.emplace(recording_, GhostPose{race().position(car), race().heading(car)});
    }
  }

 private:
  // Recording and replay run with the race: from the green light, never while paused. The
  // ghost is placed before the frame's physics step and the player's car sampled after it, so
  // the ghost stands on frame n where the recorded car stood after its step of frame n: it is
  // drawn there on the same frame and crosses each sensor on the same frame as that car did.
  void frameDone() override {
    if (!race().started() || !replay_) return;
    const GhostPose pose = replay_->frame();
    race().placeGhost(pose.at, pose.rotation);
  }

  void frameStepped() override {
    if (!race().started()) return;
    recorder_.frame(race().position(race().player()), race().heading(race().player()));
  }

  void playerFinished() override {
    RaceSceneBase::playerFinished();
    // the time the top bar shows at this moment, without its " s"
    std::string shown = race().totalClock().text();
    if (shown.size() > 2 && shown.ends_with(" s")) shown.resize(shown.size() - 2);
    ctx.globals.FinalTime = format::parseDecimal(shown).value_or(race().totalClock().value());
  }

  // "me" for the player; the ghost is "op" behind the player, or its car index ahead of it.
  std::string resultText() {
    std::string out;
    bool playerIn = false;
    for (const int entry : race().finishingCars()) {
      if (!out.empty()) out += ',';
      if (entry == RaceWorld::kPlayerEntry) {
        out += "me";
        playerIn = true;
      } else {
        out += playerIn ? "op" : std::to_string(race().opponents()[static_cast<std::size_t>(entry)].carIndex);
      }
    }
    return out;
  }

  // The place is final at the player's finish: stored then, with the lap record and, after a
  // downloaded race, the mark that its results have not paid yet, so closing the game before
  // the results keeps the race. A race of one's own is paid by its upload.
  void storeFinish() override {
    Profile p = ctx.profile();
    storeBestLap(p);
    p.set(keys::kMultiResult, resultText());
    if (!creating_)
      markUnpaid(p, {"multiresults", ctx.globals.CarTyper, ctx.globals.NewBestLap.value_or(false), false});
    p.save();
  }

  void endRace() override {
    // the ghost may have come in since the finish: the order shown names both cars
    Profile p = ctx.profile();
    p.set(keys::kMultiResult, resultText());
    p.save();
    ctx.platform.audio.stopAll();
    removeStuff();
    recorder_.close();
    saveControls();
    ctx.globals.SceneToGo = creating_ ? "upload" : "multiresults";
    ctx.gotoScene("ad");
  }

  void leavingByEndRace() override { recorder_.close(); }

  // The race's controls beside its recording, for the upload: the service drives the race
  // again from them and stores what its own drive gives.
  void saveControls() {
    const race::RaceSetup& setup = race().setup();
    const std::string fields = protocol::driveFields(setup.playerEngineUpgrade, setup.playerTyreUpgrade,
                                                     setup.butConfig, race().inputs());
    if (!ctx.platform.files.writeText(protocol::kRaceInputsFile, Folder::Documents, fields))
      log::warn("game2", "cannot save the race's controls; the race cannot be uploaded");
  }

  bool creating_ = false;
  GhostRecorder recorder_;
  std::vector<std::string> recording_;  // the downloaded race, kept for the replay
  std::optional<GhostReplay> replay_;
};

// The track's art and the sheets of the two cars.
std::vector<std::string> ghostRaceParts(AppContext& ctx) {
  Profile profile = ctx.profile();
  const race::RaceSettings s = race::readGhostRaceSettings(race::profileReader(profile));
  const race::GhostSetup ghost = ghostCar(ctx.globals);
  return {race::trackArtPart(s.track), race::carSheet(s.playerCar, *s.carClass),
          race::carSheet(ghost.carIndex, *ghost.carClass)};
}

const SceneRegistration registration{
    "game2", [](AppContext& c) { return std::make_unique<GhostRaceScene>(c); }, ghostRaceParts};

}  // namespace
}  // namespace dh::ghost

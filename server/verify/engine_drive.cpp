#include "server/verify/engine_drive.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "formats/numbers.hpp"
#include "formats/protocol.hpp"
#include "formats/race_grid.hpp"
#include "race/data/game_counts.hpp"
#include "race/engine/race_counts.hpp"
#include "race/engine/redrive.hpp"
#include "race/rules/car_classes.hpp"

namespace dh::server {
namespace {

// The race clock as the top bar shows it ("61.23 s"), in hundredths, as the game reads it.
std::int64_t shownHundredths(const std::string& text, double value) {
  std::string shown = text;
  if (shown.size() > 2 && shown.ends_with(" s")) shown.resize(shown.size() - 2);
  const double seconds = format::parseDecimal(shown).value_or(value);
  return static_cast<std::int64_t>(std::llround(seconds * 100));
}

race::RaceSetup baseSetup(int track, int laps, int carType) {
  race::RaceSetup setup;
  setup.track = track;
  setup.laps = laps;
  setup.carClass = &race::carClassByIndex(carType);
  return setup;
}

// The computer drivers' grid with the player's slot: distinct cars, none the player's, the four
// slots taken once each, upgrades of 0 or one step. False with `reason` otherwise.
bool setGrid(race::RaceSetup& setup, const LapRace& race, std::string& reason) {
  const auto cars = format::parseGrid(race.grid);
  if (!cars) {
    reason =
        "grid is neither " + std::string(protocol::submitlap::kGridAlone) + " nor three CAR:SLOT:ENGINE:TYRE";
    return false;
  }
  std::array<bool, race::kFieldSize + 1> slotTaken{};
  std::array<bool, kCarsPerClass + 1> carTaken{};
  slotTaken[static_cast<std::size_t>(race.startSlot)] = carTaken[static_cast<std::size_t>(race.car)] = true;
  setup.grid.player = {race.car, race.startSlot};
  for (std::size_t i = 0; i < cars->size(); ++i) {
    const format::GridCar& c = (*cars)[i];
    const bool upgrades = (c.engineUpgrade == 0 || c.engineUpgrade == race::kUpgradeStep) &&
                          (c.tyreUpgrade == 0 || c.tyreUpgrade == race::kUpgradeStep);
    if (!race::isCarIndex(c.car) || c.slot < 1 || c.slot > race::kFieldSize || !upgrades ||
        carTaken[static_cast<std::size_t>(c.car)] || slotTaken[static_cast<std::size_t>(c.slot)]) {
      reason = "grid does not give four cars four slots";
      return false;
    }
    carTaken[static_cast<std::size_t>(c.car)] = slotTaken[static_cast<std::size_t>(c.slot)] = true;
    setup.grid.opponents[i] = {c.car, c.slot};
    setup.opponentEngineUpgrades[i] = c.engineUpgrade;
    setup.opponentTyreUpgrades[i] = c.tyreUpgrade;
  }
  return true;
}

// The setup of a race with a best lap in it, or why it cannot be one.
std::optional<race::RaceSetup> lapRaceSetup(const LapRace& race, std::string& reason) {
  race::RaceSetup setup = baseSetup(race.track, race.laps, race.carType);
  setup.playerEngineUpgrade = race.engineUpgrade;
  setup.playerTyreUpgrade = race.tyreUpgrade;
  setup.difficulty = race.difficulty;
  setup.butConfig = race.butConfig;
  setup.seed = race.seed;
  if (race.grid != protocol::submitlap::kGridAlone) {
    if (!setGrid(setup, race, reason)) return std::nullopt;
    return setup;
  }
  if (race.startSlot > 2) {
    reason = "startslot of a ghost race is 1 or 2";
    return std::nullopt;
  }
  setup.grid.player = {race.car, race.startSlot};
  setup.ghost = race::GhostSetup{};
  return setup;
}

}  // namespace

int EngineRaceDriver::engineVersion() const {
  return race::kEngineVersion;
}

GhostRaceDrive EngineRaceDriver::driveGhostRace(const RaceUpload& race, const DriveSettings& settings,
                                                const format::RaceInputs& inputs) const {
  race::RaceSetup setup = baseSetup(race.track, protocol::kRaceLaps, race.carType);
  // The upload names the slot of the player who downloads it: the race was driven from the other.
  setup.grid.player = {race.car, race.startSide == 2 ? 1 : 2};
  setup.playerEngineUpgrade = settings.engineUpgrade;
  setup.playerTyreUpgrade = settings.tyreUpgrade;
  setup.butConfig = settings.butConfig;
  setup.ghost = race::GhostSetup{};
  const race::RedriveResult driven = race::redrive(setup, inputs);

  GhostRaceDrive out;
  out.finished = driven.outcome == race::RedriveOutcome::Driven && driven.finished;
  out.laps = static_cast<int>(driven.lapTimes.size());
  format::RecordingSampler sampler(driven.start.at.x, driven.start.at.y);
  for (std::size_t step = static_cast<std::size_t>(std::max(0L, driven.greenStep));
       step < driven.poses.size(); ++step) {
    const race::CarPose& pose = driven.poses[step];
    format::Sample sample;
    if (!sampler.frame(pose.at.x, pose.at.y, pose.rotation, sample)) continue;
    out.samples.push_back(sample);
    if (out.finished && static_cast<long>(step) > driven.finishStep) ++out.samplesAfterFinish;
  }
  if (!out.finished) return out;
  out.timerHundredths = shownHundredths(driven.finishText, driven.finishTime);
  // Every step from the green light to the finish, and one more for the clock's rounding.
  const long frames = driven.finishStep - driven.greenStep + 2;
  out.greenToFinishHundredths = (frames * 100 + format::kFramesPerSecond - 1) / format::kFramesPerSecond;
  return out;
}

LapRaceDrive EngineRaceDriver::driveLapRace(const LapRace& race, const format::RaceInputs& inputs) const {
  LapRaceDrive out;
  std::string reason;
  const auto setup = lapRaceSetup(race, reason);
  if (!setup) {
    out.refusal = std::move(reason);
    return out;
  }
  const race::RedriveResult driven = race::redrive(*setup, inputs);
  out.finished = driven.outcome == race::RedriveOutcome::Driven && driven.finished;
  out.laps = static_cast<int>(driven.lapTimes.size());
  if (!driven.lapTimes.empty())
    out.bestLapMs = static_cast<std::int64_t>(std::llround(driven.bestLap * 1000));
  return out;
}

}  // namespace dh::server

/*
 * Drives whole races in the race engine with its autopilot and turns each into the form a client
 * would send. A GenuineDriving becomes a RaceSetup, then a RaceWorld that driveWorld steps to the
 * end while a FinishWatch notes the finish; the recording, controls and times are then read off
 * the world into a run. The public drive functions keep each run in a map under a mutex, so a race
 * asked for again is not driven again. genuineUpload and genuineLap build their forms from such a
 * run, so the race must be driven first.
 */
#include "tests/server/support/genuine_race.hpp"

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "formats/base64.hpp"
#include "formats/numbers.hpp"
#include "formats/protocol.hpp"
#include "formats/race_inputs.hpp"
#include "formats/recording.hpp"
#include "race/engine/autopilot.hpp"
#include "race/engine/lap_race_fields.hpp"
#include "race/engine/race_world.hpp"

namespace dh::test {
namespace {

constexpr long kStepsBeforeGreen = 150;  // the five-second countdown
constexpr long kStepsAfterFinish = 90;   // the game leaves the race three seconds after the finish
// At 30 steps a second, 18,000 steps or ten minutes, countdown included; a race not over by then
// ends with `finished` still false.
constexpr long kMostSteps = 30L * 600;

// The finish, and the race clock as the top bar shows it at that moment.
class FinishWatch : public race::RaceEvents {
 public:
  // The text is taken inside the callback because driveWorld goes on stepping the world after the
  // finish.
  void playerFinished() override {
    finished = true;
    if (world) shown = world->totalClock().text();
  }
  // Set once the world exists, as the world's constructor already needs this watch; null until
  // then, hence the check in playerFinished.
  const race::RaceWorld* world = nullptr;
  bool finished = false;
  std::string shown;
};

// Drives `world` with the autopilot until three seconds after the finish (or the step limit),
// calling `stepped` after every step.
template <class Stepped>
void driveWorld(race::RaceWorld& world, const FinishWatch& watch, const GenuineDriving& driving,
                Stepped stepped) {
  const race::Autopilot pilot(driving.track, driving.lane);
  int held = race::kSteerNone;
  double throttle = 0;
  long after = 0;
  for (long step = 0; step < kMostSteps && after < kStepsAfterFinish; ++step) {
    // the throttle held on `pace` of the steps, evenly spread
    throttle += driving.pace;
    // The share adds up from step to step and each whole 1 is spent on a step with throttle: at
    // pace 0.75 the sums 0.75, 1.5, 1.25, 1.0 give one step off and three on, then start over from
    // 0.
    if (throttle >= 1) {
      throttle -= 1;
      world.pedalBegan(race::kThrottle);
    } else {
      world.pedalEnded();
    }
    const auto& car = world.player();
    const auto at = world.position(car);
    const auto v = world.velocity(car);
    const int want = world.started()
                         ? pilot.steer({at.x, at.y, world.heading(car), v.x, v.y, car.drive.steering,
                                        car.drive.rightRate, car.drive.leftRate})
                         : race::kSteerNone;
    // Only changes are sent. Going from one side to the other releases the old control before
    // pressing the new one, and kSteerNone itself is never sent.
    if (want != held) {
      if (held != race::kSteerNone) world.steerEnded(held);
      if (want != race::kSteerNone) world.steerBegan(want);
      held = want;
    }
    // Steps 0 to 149 run before this; the pedal is already worked in them, while steering waits
    // for started().
    if (step == kStepsBeforeGreen) world.greenLight();
    world.frame();
    stepped(world);
    // The step of the finish counts as the first of the 90, so 89 more follow it.
    if (watch.finished) ++after;
  }
}

race::RaceSetup setupOf(const GenuineDriving& driving, int laps) {
  race::RaceSetup setup;
  setup.track = driving.track;
  setup.laps = laps;
  setup.carClass = &race::carClassByIndex(driving.carType);
  setup.playerEngineUpgrade = driving.upgrades;
  setup.playerTyreUpgrade = driving.upgrades;
  setup.butConfig = driving.butConfig;
  return setup;
}

using Key = std::tuple<int, int, int, int, double, double, int, int>;
// Holds each field of GenuineDriving; a field added there must be added here too, or the maps hand
// back a race driven with other settings. `extra` is the start slot for ghost races and 0 for
// single races.
Key keyOf(const GenuineDriving& d, int extra) {
  return {d.track, d.carType, d.car, d.upgrades, d.lane, d.pace, d.butConfig, extra};
}

GhostRaceRun driveGhostRaceNow(const GenuineDriving& driving, int slot) {
  race::RaceSetup setup = setupOf(driving, protocol::kRaceLaps);
  setup.grid.player = {driving.car, slot};
  setup.ghost = race::GhostSetup{};
  FinishWatch watch;
  race::RaceWorld world(setup, &watch);
  watch.world = &world;
  const auto start = world.position(world.player());
  format::RecordingSampler sampler(start.x, start.y);
  GhostRaceRun run;
  driveWorld(world, watch, driving, [&](race::RaceWorld& w) {
    // The countdown is left out of the recording, though the sampler was made with the car's place
    // before it.
    if (!w.started()) return;
    format::Sample sample;
    const auto at = w.position(w.player());
    if (!sampler.frame(at.x, at.y, w.heading(w.player()), sample)) return;
    run.recording += format::formatSample(sample);
    ++run.samples;
  });
  // The end mark goes on even when the step limit cut the race short.
  run.recording += format::kRecordingEnd;
  run.finished = watch.finished;
  std::string shown = watch.shown;
  // The unit is cut off before parsing, "83.45 s" becoming "83.45"; text that does not parse gives
  // a timer of 0.
  if (shown.ends_with(" s")) shown.resize(shown.size() - 2);
  run.timer = format::parseDecimal(shown).value_or(0);
  run.inputs = format::encodeRaceInputs(world.inputs());
  run.driving = driving;
  return run;
}

}  // namespace

std::string controlsFile(const GhostRaceRun& race) {
  const auto inputs = format::decodeRaceInputs(race.inputs, 1'000'000).inputs;
  return protocol::driveFields(race.driving.upgrades, race.driving.upgrades, race.driving.butConfig, inputs);
}

// The lock is held while driving, so tests asking for the same race at once drive it once, and
// requests for other ghost races wait too. Callers get a copy and may change it.
GhostRaceRun driveGhostRace(const GenuineDriving& driving, int slot) {
  static std::mutex mutex;
  static std::map<Key, GhostRaceRun> made;
  const std::lock_guard lock(mutex);
  const Key key = keyOf(driving, slot);
  const auto found = made.find(key);
  if (found != made.end()) return found->second;
  // The race is driven before the map makes the entry (the right side of an assignment goes
  // first), so a throw leaves no empty run behind.
  return made[key] = driveGhostRaceNow(driving, slot);
}

format::Form genuineUpload(const std::string& userId, const GenuineDriving& driving, int slot,
                           const GhostRaceRun& race, int carNumber) {
  using namespace protocol::upload;
  const auto whole = [](int n) { return std::to_string(n); };
  // The timer is rounded to whole hundredths, 83.456 going in as 83.46. Start slot 1 is sent as
  // side 2, every other slot as side 1.
  format::Form form{field(kImageFile, format::base64Encode(race.recording)),
                    fixed(kImageFilename),
                    fixed(kGame),
                    field(kUserId, userId),
                    field(kTrack, whole(driving.track)),
                    fixed(kNumLaps),
                    field(kKart, whole(driving.car)),
                    field(kTimer, format::formatNumber(std::round(race.timer * 100) / 100)),
                    field(kStartSide, slot == 1 ? "2" : "1"),
                    field(kCarType, whole(driving.carType)),
                    field(kCarNumber, whole(carNumber))};
  const auto drive = format::parseForm(controlsFile(race));
  form.insert(form.end(), drive->begin(), drive->end());
  return form;
}

static LapRaceRun driveSingleRaceNow(const GenuineDriving& driving, int laps, std::uint32_t seed,
                                     int difficulty) {
  race::RaceSetup setup = setupOf(driving, laps);
  setup.difficulty = difficulty;
  setup.seed = seed;
  // Comes after the seed and difficulty are set and before the world is built from the setup; the
  // player's start slot is read from the same setup afterwards.
  race::drawField(setup, driving.car);
  FinishWatch watch;
  race::RaceWorld world(setup, &watch);
  driveWorld(world, watch, driving, [](race::RaceWorld&) {});
  LapRaceRun run;
  run.laps = laps;
  run.seed = seed;
  run.difficulty = difficulty;
  run.startSlot = setup.grid.player.slot;
  run.finished = watch.finished;
  // Seconds to the nearest whole millisecond: 27.4136 gives 27414.
  run.bestLapMs = static_cast<std::int64_t>(std::llround(world.bestLap() * 1000));
  run.inputs = format::encodeRaceInputs(world.inputs());
  run.fields = race::lapRaceFields(world.setup(), world.inputs());
  return run;
}

LapRaceRun driveSingleRace(const GenuineDriving& driving, int laps, std::uint32_t seed, int difficulty) {
  static std::mutex mutex;
  static std::map<std::pair<Key, std::tuple<int, std::uint32_t, int>>, LapRaceRun> made;
  const std::lock_guard lock(mutex);
  // The slot part of the key is 0 because callers do not choose one here; laps, seed and
  // difficulty tell the races apart instead.
  const auto key = std::pair{keyOf(driving, 0), std::tuple{laps, seed, difficulty}};
  const auto found = made.find(key);
  if (found != made.end()) return found->second;
  return made[key] = driveSingleRaceNow(driving, laps, seed, difficulty);
}

format::Form genuineLap(const std::string& userId, const GenuineDriving& driving, const LapRaceRun& race) {
  using namespace protocol::submitlap;
  format::Form form{field(kUserId, userId), field(kTrack, std::to_string(driving.track)),
                    field(kLap, std::to_string(race.bestLapMs))};
  // The fields saved with the run are taken apart and appended after the lap's own, in the order
  // they were saved.
  const auto fields = format::parseForm(race.fields);
  form.insert(form.end(), fields->begin(), fields->end());
  return form;
}

}  // namespace dh::test

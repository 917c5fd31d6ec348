/*
 * Drives races with the autopilot, then drives them again from nothing but their setup and
 * recorded inputs, and requires the same poses, times and texts. Poses are gathered after each
 * step of the first race and compared with those redrive returns, bit for bit. The remaining tests
 * cover what this rests on: the engine version carried by the inputs, the packing of a step's
 * controls into one number, and a ghost that has no effect on the player.
 */
#include "race/engine/redrive.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "tests/race/ghost_runner.hpp"
#include "tests/race/race_runner.hpp"

using namespace dh::race;
using dh::race::testing::RaceRunner;
using dh::race::testing::RunOptions;

namespace {

// Compares bits, not values: 0.0 and -0.0 count as different, and there is no tolerance, since a
// last-bit difference grows over the following steps. The two members are compared apart so that
// padding in the struct can't matter.
bool samePose(const CarPose& a, const CarPose& b) {
  return std::memcmp(&a.at, &b.at, sizeof a.at) == 0 &&
         std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0;
}

// What one race leaves behind: the setup and inputs are all that redrive gets, the poses are what
// its result is held against.
struct Driven {
  std::vector<CarPose> poses;
  RaceSetup setup;
  dh::format::RaceInputs inputs;
};

// A race with the autopilot as the scene runs it, paused for `pauseFrames` frames at each frame
// of `pauses`, and 90 frames on after the finish (the game leaves the race 3 s after it).
Driven drive(const RunOptions& o, const std::set<int>& pauses, int pauseFrames) {
  RaceRunner runner(o);
  Driven out;
  out.setup = runner.world().setup();
  runner.runThrough(pauses, pauseFrames, [&](RaceWorld& w) {
    out.poses.push_back({w.position(w.player()), w.heading(w.player())});
  });
  // Read after the run, when the recording covers the whole race.
  out.inputs = runner.world().inputs();
  return out;
}

}  // namespace

TEST(Redrive, ARaceDrivenAgainFromItsInputsIsTheSameToTheBitAtEveryStep) {
  struct Case {
    int track, classIndex, car, laps;
    std::uint32_t seed;
    std::set<int> pauses;
  };
  // Columns: track, class, car, laps, seed, pause frames. 400 and 401 pause on two frames running;
  // 151 pauses one frame after the green light.
  const std::vector<Case> cases = {
      {1, 4, 1, 2, 1, {}},
      {3, 1, 5, 2, 7, {160, 400, 401, 950}},
      {6, 2, 9, 1, 11, {300}},
      {10, 3, 12, 1, 4, {151, 700}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("track " + std::to_string(c.track) + " class " + std::to_string(c.classIndex));
    RunOptions o;
    o.track = c.track;
    o.carClass = &carClassByIndex(c.classIndex);
    o.playerCar = c.car;
    o.laps = c.laps;
    o.seed = c.seed;
    o.lane = 0.8;  // near the outer wall: knocks
    const Driven game = drive(o, c.pauses, 45);
    const RedriveResult again = redrive(game.setup, game.inputs);
    ASSERT_EQ(again.outcome, RedriveOutcome::Driven);
    // Must hold before the loop, which indexes both lists by the same step.
    ASSERT_EQ(again.poses.size(), game.poses.size());
    for (std::size_t i = 0; i < game.poses.size(); ++i) {
      ASSERT_TRUE(samePose(again.poses[i], game.poses[i])) << "step " << i;
    }
    EXPECT_TRUE(again.finished);
    EXPECT_EQ(again.lapTimes.size(), static_cast<std::size_t>(c.laps));
    // 150 steps at 30 a second: the light turns green after 5 s, and pauses don't shift it.
    EXPECT_EQ(again.greenStep, 150);
    // the race without its pauses is the same race
    if (!c.pauses.empty()) {
      const Driven straight = drive(o, {}, 0);
      ASSERT_EQ(straight.poses.size(), game.poses.size());
      EXPECT_TRUE(samePose(straight.poses.back(), game.poses.back()));
      // Equal inputs mean that paused frames leave no trace in the recording.
      EXPECT_EQ(straight.inputs, game.inputs);
    }
  }
}

TEST(Redrive, TheRaceTellsItsTimesAndFinishAsTheRaceDid) {
  RunOptions o;
  o.laps = 3;
  o.seed = 3;
  RaceRunner runner(o);
  const auto r = runner.run();
  ASSERT_TRUE(r.finished);
  const RedriveResult again = redrive(runner.world().setup(), runner.world().inputs());
  EXPECT_EQ(again.lapTexts, r.lapTexts);
  EXPECT_EQ(again.bestLap, r.bestLap);
  EXPECT_TRUE(again.finished);
  // Steps count from 0 and frames from 1: a race of 900 frames finishes at step 899.
  EXPECT_EQ(again.finishStep, r.frames - 1);
  EXPECT_EQ(again.finishText, runner.world().totalClock().text());
  EXPECT_EQ(again.resultText, r.result);
  ASSERT_EQ(again.lapTimes.size(), 3u);
  EXPECT_EQ(*std::min_element(again.lapTimes.begin(), again.lapTimes.end()), again.bestLap);
}

TEST(Redrive, InputsOfAnotherEngineVersionAreNotDriven) {
  RunOptions o;
  o.laps = 1;
  RaceRunner runner(o);
  runner.run();
  dh::format::RaceInputs inputs = runner.world().inputs();
  EXPECT_EQ(inputs.engineVersion, kEngineVersion);
  // One version up is enough for a refusal, even though the inputs themselves are intact. No pose
  // comes back, so a caller has to look at the outcome first.
  inputs.engineVersion = kEngineVersion + 1;
  const RedriveResult r = redrive(runner.world().setup(), inputs);
  EXPECT_EQ(r.outcome, RedriveOutcome::WrongVersion);
  EXPECT_TRUE(r.poses.empty());
}

TEST(Redrive, EveryControlStateIsOneNumberAndBack) {
  std::set<std::uint8_t> seen;
  for (const int steering : {kSteerLeft, kSteerNone, kSteerRight}) {
    for (const int pedal : {kThrottle, kNoPedal, kBrake}) {
      for (const bool pressed : {false, true}) {
        // Without steering, pressed is forced to false, so those pairs collapse into one. That
        // leaves 2 x 3 x 2 = 12 states with steering and 3 without, 15 in all. As the codes are
        // below kControlStates and as many as it, they fill the range with no gaps.
        const StepControls c{steering, pedal, pressed && steering != kSteerNone};
        const std::uint8_t s = stateOf(c);
        EXPECT_LT(s, dh::format::kControlStates);
        EXPECT_EQ(controlsOf(s), c);
        seen.insert(s);
      }
    }
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(dh::format::kControlStates));
}

TEST(Redrive, AGhostRaceDrivenAgainWithAStillGhostIsTheSameRace) {
  // the ghost is a sensor: whether it moves, and along which path, changes nothing of the
  // player's race, so the service drives a ghost race again without moving its ghost
  using dh::race::testing::driveGhostRace;
  using dh::race::testing::ghostRaceSetup;
  using dh::race::testing::pathAfterGreen;
  struct Case {
    int track, classIndex, slot;
    double lane, ghostLane;
  };
  for (const Case& c : {Case{1, 4, 1, 0.9, 0.1}, Case{4, 1, 2, 0.1, 0.9}, Case{7, 2, 1, 1.0, 0.42},
                        Case{9, 3, 2, 0.42, 1.0}}) {
    SCOPED_TRACE("track " + std::to_string(c.track));
    const RaceSetup setup = ghostRaceSetup(c.track, carClassByIndex(c.classIndex), 3, c.slot, 2);
    // The ghost's path comes from a first race on the same setup in another lane, with no path for
    // its own ghost.
    const auto ghostPath = pathAfterGreen(driveGhostRace(setup, c.ghostLane, {}));
    const auto raced = driveGhostRace(setup, c.lane, ghostPath);
    // Gets no ghost path, so here the ghost stays where it was set.
    const RedriveResult again = redrive(setup, raced.inputs);
    ASSERT_TRUE(again.finished);
    ASSERT_EQ(again.poses.size(), raced.poses.size());
    for (std::size_t i = 0; i < raced.poses.size(); ++i)
      ASSERT_TRUE(samePose(again.poses[i], raced.poses[i])) << i;
  }
}

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <set>

#include "race/data/game_counts.hpp"
#include "tests/race/race_runner.hpp"

using namespace dh::race;
using dh::race::testing::RaceRunner;
using dh::race::testing::RunOptions;

namespace {

struct Recorder : RaceEvents {
  std::vector<int> lapTexts;
  int finishedAtLapText = -1;
  bool clock = false;
  void clockStarted() override { clock = true; }
  void lapTextChanged(int lap) override { lapTexts.push_back(lap); }
  void playerFinished() override { finishedAtLapText = static_cast<int>(lapTexts.size()); }
};

RaceSetup setupFor(int track, int laps) {
  RaceSetup s;
  s.track = track;
  s.laps = laps;
  s.grid.player = {1, 2};
  s.grid.opponents = {{{5, 1}, {8, 4}, {11, 3}}};
  return s;
}

// One frame of the race with the autopilot steering the player; the light turns green at frame 150.
void autopilotFrame(RaceWorld& race, Autopilot& pilot, int frame) {
  if (frame == 150) race.greenLight();
  dh::race::testing::steerAsThePilotWants(race, pilot);
  race.frame();
}

}  // namespace

TEST(RaceWorld, OpponentsStartOnLineOneAimingAtPointFourAndNothingMovesBeforeTheGreenLight) {
  RaceWorld race(setupFor(1, 3), nullptr);
  for (const OpponentCar& op : race.opponents()) {
    EXPECT_EQ(op.line.pathId, 1);
    EXPECT_EQ(op.line.goToPoint, 4);
    EXPECT_FALSE(op.line.onStraight);
    EXPECT_EQ(op.heading, -90);
  }
  EXPECT_EQ(race.opponents()[1].slot, 4);
  EXPECT_NEAR(race.position(race.opponents()[1]).y, 280, 1e-3);
  const auto start = race.position(race.player());
  EXPECT_NEAR(start.x, 1200, 1e-3);
  EXPECT_NEAR(start.y, 200, 1e-3);
  // steering before the green light does nothing and leaves the rates at 3
  EXPECT_FALSE(race.steerBegan(-1));
  for (int i = 0; i < 60; ++i) race.frame();
  EXPECT_EQ(race.player().drive.steering, 0);
  EXPECT_EQ(race.player().drive.leftRate, 3);
  EXPECT_NEAR(race.position(race.player()).x, 1200, 1e-3);
  EXPECT_NEAR(race.heading(race.player()), 270, 1e-3);
  EXPECT_FALSE(race.clockRunning());
  race.greenLight();
  EXPECT_TRUE(race.steerBegan(-1));
  for (int i = 0; i < 10; ++i) race.frame();
  EXPECT_LT(race.position(race.player()).x, 1190);  // layout 1: throttle from the green light on
}

TEST(RaceWorld, ARaceOfNLapsEndsAtTheNPlusFirstCountedCrossing) {
  RunOptions o;
  o.laps = 3;
  RaceRunner runner(o);
  const auto r = runner.run();
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(runner.world().player().lap.lap, 4);
  // lap texts 1, 2, 3; none at the finish; three completed lap times, the finishing lap included
  EXPECT_EQ(r.lapTexts.size(), 3u);
  EXPECT_EQ(runner.world().bestLap(), r.bestLap);
  EXPECT_LT(r.bestLap, 1000);
  EXPECT_TRUE(runner.world().newBestLap());  // no record was stored (10000)
}

TEST(RaceWorld, LapTextsAndFinishThroughTheEvents) {
  Recorder rec;
  RaceSetup setup = setupFor(1, 3);
  RaceWorld race(setup, &rec);
  Autopilot pilot(1);
  for (int frame = 0; frame < 30 * 120 && !race.player().lap.raceOver; ++frame)
    autopilotFrame(race, pilot, frame);
  ASSERT_TRUE(race.player().lap.raceOver);
  EXPECT_TRUE(rec.clock);
  EXPECT_EQ(rec.lapTexts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(rec.finishedAtLapText, 3);
  EXPECT_EQ(race.finishingOrder().size(), 4u);
  const std::set<int> cars(race.finishingOrder().begin(), race.finishingOrder().end());
  EXPECT_EQ(cars, (std::set<int>{1, 5, 8, 11}));
  // steering after the finish is ignored
  EXPECT_FALSE(race.steerBegan(1));
}

// "No lap yet" is two numbers: the race's own best lap before a completed lap (1000 s) and a
// track's stored record when none was set (10000 s, as profiles hold it). The race compares them
// at every counted crossing, the one that starts lap 1 included, so a race on a track never lapped
// sets a new best lap before it completes one, and a real record is not beaten by no lap at all.
TEST(RaceWorld, TheRacesNoLapYetBeatsOnlyATrackWithNoLapRecorded) {
  struct Case {
    std::optional<double> stored;  // none: the setup's own default
    bool newBestLapAtTheStart;
  };
  for (const Case c :
       {Case{std::nullopt, true}, Case{10000, true}, Case{1000.5, true}, Case{999.99, false}}) {
    Recorder rec;
    RaceSetup setup = setupFor(1, 3);
    if (c.stored) setup.storedBestLap = *c.stored;
    EXPECT_EQ(setup.storedBestLap, c.stored.value_or(10000));
    RaceWorld race(setup, &rec);
    Autopilot pilot(1);
    for (int frame = 0; frame < 30 * 60 && rec.lapTexts.empty(); ++frame) autopilotFrame(race, pilot, frame);
    ASSERT_EQ(rec.lapTexts, std::vector<int>{1}) << "the player crossed the line into lap 1";
    EXPECT_EQ(race.bestLap(), 1000) << "no lap completed yet";
    EXPECT_EQ(race.newBestLap(), c.newBestLapAtTheStart) << setup.storedBestLap;
  }
}

TEST(RaceWorld, PauseRestoresVelocitiesExactlyAndNothingMovesMeanwhile) {
  RunOptions o;
  o.maxFrames = 400;
  RaceRunner runner(o);
  for (int i = 0; i < 400; ++i) runner.frame();
  RaceWorld& race = runner.world();
  const auto v0 = race.velocity(race.player());
  const auto v1 = race.velocity(race.opponents()[0]);
  const double pitch = race.player().drive.pitch;
  ASSERT_GT(std::hypot(v0.x, v0.y), 100);
  race.physicsWorld().setAngularVelocity(race.player().body, 40);  // as a knock would
  const double heading = race.heading(race.player());
  race.pause();
  const auto where = race.position(race.player());
  for (int i = 0; i < 90; ++i) race.stepPhysics();  // the world keeps stepping while paused
  EXPECT_NEAR(race.position(race.player()).x, where.x, 1e-9);
  EXPECT_NEAR(race.position(race.player()).y, where.y, 1e-9);
  EXPECT_NEAR(race.heading(race.player()), heading, 1e-9);
  race.resume();
  EXPECT_NEAR(race.physicsWorld().angularVelocity(race.player().body), 40, 1e-4);
  const auto w0 = race.velocity(race.player());
  const auto w1 = race.velocity(race.opponents()[0]);
  EXPECT_EQ(std::memcmp(&v0, &w0, sizeof v0), 0);
  EXPECT_EQ(std::memcmp(&v1, &w1, sizeof v1), 0);
  EXPECT_EQ(race.player().drive.pitch, pitch);
}

TEST(RaceWorld, EveryTrackRunsAThreeLapRaceWithTheAutopilot) {
  for (int track = 1; track <= dh::kTracks; ++track) {
    RunOptions o;
    o.track = track;
    o.laps = 3;
    o.seed = 100 + static_cast<std::uint32_t>(track);
    RaceRunner runner(o);
    const auto r = runner.run();
    ASSERT_TRUE(r.finished) << "track " << track;
    const auto& order = runner.world().finishingOrder();
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 4u) << track;
    EXPECT_LT(r.bestLap, 10000) << track;
    // no opponent stuck: each counted a sensor at least every 10 seconds, and is at most a
    // lap behind when the player finishes
    EXPECT_LT(r.longestOpponentStall, 300) << track;
    for (int laps : r.opponentLaps) EXPECT_GE(laps, 3) << track;
    std::set<int> places{runner.world().player().lap.myPosition};
    for (const auto& op : runner.world().opponents()) places.insert(op.lap.myPosition);
    EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4})) << track;
  }
}

TEST(RaceWorld, SeededRaceIsDeterministic) {
  const auto hashRun = [] {
    RunOptions o;
    o.track = 3;
    o.laps = 2;
    o.seed = 42;
    RaceRunner runner(o);
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&](double v) {
      std::uint64_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      h = (h ^ bits) * 1099511628211ull;
    };
    while (!runner.world().player().lap.raceOver) {
      runner.frame();
      RaceWorld& w = runner.world();
      const auto p = w.position(w.player());
      mix(p.x);
      mix(p.y);
      mix(w.heading(w.player()));
      for (const auto& op : w.opponents()) {
        const auto q = w.position(op);
        mix(q.x);
        mix(q.y);
      }
    }
    return std::pair{h, runner.world().resultText()};
  };
  const auto a = hashRun();
  const auto b = hashRun();
  EXPECT_EQ(a.first, b.first);
  EXPECT_EQ(a.second, b.second);
}

TEST(RaceWorld, DriversHuggingEitherWallFinishWithEveryLapCounted) {
  // a driver that keeps to the outer wall (its line on the wall) or grinds along the island
  // (its line just inside the island, aiming close ahead) on every track, in the narrowest and
  // the widest class and the garage's one: every lap it drives is counted, so it goes along the
  // bottom straight once a lap and finishes at the first try
  struct Hug {
    const char* wall;
    double lane;
    double reach;
  };
  const CarClass& midgets = carClassByCode("s");
  const double narrowest = midgets.polygon[1].x - midgets.polygon[0].x;
  for (const Hug& hug : {Hug{"outer wall", 1.0, 0.4}, Hug{"island", -0.03, 0.25}}) {
    for (const CarClass* cls : {&midgets, &carClassByCode("m"), &sprintCars()}) {
      for (int track = 1; track <= dh::kTracks; ++track) {
        SCOPED_TRACE(std::string(hug.wall) + ", class " + std::to_string(cls->index) + ", track " +
                     std::to_string(track));
        RunOptions o;
        o.track = track;
        o.laps = 3;
        o.carClass = cls;
        o.lane = hug.lane;
        o.reach = hug.reach;
        o.seed = 7 + static_cast<std::uint32_t>(track);
        RaceRunner runner(o);
        const auto r = runner.run();
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(runner.world().player().lap.lap, o.laps + 1);
        EXPECT_EQ(r.bottomCrossings, o.laps) << "a lap was driven and not counted";
        // The midget really was by its wall at every sensor it counted. The wall-hugging line is
        // chaotic over three laps (a last bit anywhere moves it): with the race's arithmetic the
        // same in every build it strays more than two car widths from the outer wall on track 1
        // (32.6 units), within three everywhere, the browser build included.
        if (cls == &midgets) {
          const double far = hug.lane > 0.5 ? r.farthestFromOuterWall : r.farthestFromIsland;
          EXPECT_LT(far, 3 * narrowest);
        }
      }
    }
  }
}

TEST(RaceWorld, ACrossingAroundAPauseCountsOnceAfterItAndTimesTheSame) {
  // Contacts are reported by the step after the move, and the world steps on while paused.
  // Pause at every frame around the player's second crossing of the line: while paused nothing
  // counts, and after the pause the lap counts once with the lap time it would have had.
  RunOptions o;
  o.laps = 3;
  o.seed = 9;
  const auto lapAt = [](RaceRunner& r) { return r.world().player().lap.lap; };
  RaceRunner straight(o);
  int crossing = 0;
  while (lapAt(straight) < 2 && crossing < o.maxFrames) {
    straight.frame();
    ++crossing;
  }
  ASSERT_EQ(lapAt(straight), 2);
  ASSERT_EQ(straight.events().lastLaps.size(), 1u);
  const std::string firstLap = straight.events().lastLaps.back();
  for (int offset = -3; offset <= 2; ++offset) {
    SCOPED_TRACE("paused " + std::to_string(offset) + " frames from the counted crossing");
    RaceRunner runner(o);
    for (int f = 0; f < crossing + offset; ++f) runner.frame();
    RaceWorld& race = runner.world();
    const LapState before = race.player().lap;
    ASSERT_EQ(before.lap, offset >= 0 ? 2 : 1);
    race.pause();
    for (int i = 0; i < 60; ++i) {
      race.stepPhysics();
      EXPECT_EQ(race.player().lap.lap, before.lap);
      EXPECT_EQ(race.player().lap.checkCounter, before.checkCounter);
    }
    race.resume();
    while (lapAt(runner) < 2) runner.frame();
    ASSERT_EQ(runner.events().lastLaps.size(), 1u);
    EXPECT_EQ(runner.events().lastLaps.back(), firstLap) << "the first lap's time";
    EXPECT_EQ(race.player().lap.lap, 2);
  }
}

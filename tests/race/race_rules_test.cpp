/*
 * Checks the rules of a race that need no physics world: the clock, a car's steering and pedals,
 * the opponents' aim, laps and places, the starting grid and the stored settings. The functions
 * under test work on small state structs, which the tests fill by hand and pass in again frame
 * after frame, so an expectation often depends on the calls before it. Random draws and the
 * profile are handed in as functions, which lets a test decide or count what they return.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "race/data/game_counts.hpp"
#include "race/engine/lap_counter.hpp"
#include "race/engine/opponent_driver.hpp"
#include "race/engine/race_clock.hpp"
#include "race/race_setup.hpp"
#include "race/rules/driving_model.hpp"

using namespace dh::race;

TEST(RaceClock, HundredthsWithinASecondFollowTheFloatingSum) {
  // The entries fit 3.3 hundredths a frame, cut to whole numbers: 13 frames give 42.9, shown as
  // 42. Frame 20 would be 66 by exact arithmetic but is 65, because the floating sum falls just
  // short. So the table can't be replaced by a formula in whole numbers. The count starts again at
  // 0 with each new second, jumping there from 95.
  const std::vector<int> expected = {0,  3,  6,  9,  13, 16, 19, 23, 26, 29, 33, 36, 39, 42, 46,
                                     49, 52, 56, 59, 62, 65, 69, 72, 75, 79, 82, 85, 89, 92, 95};
  RaceClock clock;
  for (int second = 0; second < 3; ++second) {
    for (int frame = 0; frame < 30; ++frame) {
      EXPECT_EQ(clock.seconds(), second);
      EXPECT_EQ(clock.hundredths(), expected[frame]) << "second " << second << " frame " << frame;
      clock.advance();
    }
  }
  EXPECT_EQ(clock.text(), "3.00 s");
}

TEST(RaceClock, TextsAndValues) {
  struct Case {
    int frames;
    const char* text;
    double value;
  };
  // Hundredths are padded to two digits, and 59 frames are one second and 29 frames, hence 1.95.
  // The value is compared exactly, so it has to be the very double that the literal gives.
  const std::vector<Case> cases = {
      {0, "0.00 s", 0},
      {1, "0.03 s", 0.03},
      {3, "0.09 s", 0.09},
      {4, "0.13 s", 0.13},
      {20, "0.65 s", 0.65},
      {29, "0.95 s", 0.95},
      {30, "1.00 s", 1},
      {31, "1.03 s", 1.03},
      {12 * 30 + 2, "12.06 s", 12.06},
      {59, "1.95 s", 1.95},
      {100 * 30 + 9, "100.29 s", 100.29},
  };
  for (const Case& c : cases) {
    RaceClock clock;
    for (int i = 0; i < c.frames; ++i) clock.advance();
    EXPECT_EQ(clock.text(), c.text) << c.frames;
    EXPECT_EQ(clock.value(), c.value) << c.frames;
  }
  EXPECT_EQ(clockText(8, 3), "8.03 s");
  EXPECT_EQ(clockText(8, 39), "8.39 s");
}

TEST(DrivingModel, TurnRateGrowsByHalfDegreesToNineAndTheCarTurnsOnAfterRelease) {
  DrivingState car;
  car.heading = 0;
  // Off the straight, so that the handling factor of 1.2 applies while steering.
  car.onStraight = false;
  car.steering = 1;
  const CarPower power{0.27, 0, 1.2};
  std::vector<double> turns;
  for (int frame = 0; frame < 16; ++frame) {
    const double before = car.heading;
    const DriveResult r = driveFrame(car, power, true);
    turns.push_back(car.heading - before);
    EXPECT_DOUBLE_EQ(r.handlingFactor, 1.2);
    EXPECT_TRUE(r.emitDirt);
  }
  // The rate starts at 3 and gains 0.5 a frame, reaching its limit of 9 on the 13th frame (3 + 12
  // x 0.5). Halves are exact in binary, so the lists can be compared without a tolerance.
  const std::vector<double> expected = {3, 3.5, 4, 4.5, 5, 5.5, 6, 6.5, 7, 7.5, 8, 8.5, 9, 9, 9, 9};
  EXPECT_EQ(turns, expected);
  // released at 9: on by 9, 8.5 ... 5, that is 63 degrees, then the rate rests at 4.5
  car.steering = 0;
  const double released = car.heading;
  // 20 frames outlast the nine in which the car still turns, so the later ones also show that the
  // turning stops.
  for (int frame = 0; frame < 20; ++frame) driveFrame(car, power, true);
  EXPECT_DOUBLE_EQ(car.heading - released, 63);
  EXPECT_DOUBLE_EQ(car.rightRate, 4.5);
  // The prediction has to agree with the coasting just measured; at the resting rate of 4.5
  // nothing is left to turn.
  EXPECT_DOUBLE_EQ(selfTurnAfterRelease(9), 63);
  EXPECT_DOUBLE_EQ(selfTurnAfterRelease(4.5), 0);

  // left works the same way, with the heading falling
  DrivingState left;
  left.heading = 100;
  left.steering = -1;
  driveFrame(left, power, true);
  driveFrame(left, power, true);
  EXPECT_DOUBLE_EQ(left.heading, 100 - 3 - 3.5);
}

TEST(DrivingModel, PushesOfThePedalsAndTheHandlingFactor) {
  const CarPower power{0.27, 0.005, 1.25};
  struct Case {
    int pedal;
    int steering;
    bool onStraight;
    // Throttle pushes in full, no pedal still pushes by half, and the brake pushes backwards by
    // half. Steering off the straight multiplies this by the handling factor: the brake gives -0.5
    // x 1.25 = -0.625, and throttle 1.25 x 0.275 = 0.34375.
    double scale;  // of (power + Speed) along heading 90 (+x)
  };
  const std::vector<Case> cases = {
      {1, 0, true, 1},     {-1, 0, true, -0.5},     {0, 0, true, 0.5},
      {1, 1, true, 1},  // on a straight the factor is 1 whatever the steering
      {1, 1, false, 1.25}, {-1, -1, false, -0.625}, {1, 0, false, 1},
  };
  for (const Case& c : cases) {
    DrivingState car;
    car.heading = 90;
    car.pedal = c.pedal;
    car.steering = c.steering;
    car.onStraight = c.onStraight;
    const DriveResult r = driveFrame(car, power, true);
    EXPECT_NEAR(r.impulseX, c.scale * 0.275, 1e-12) << c.pedal << c.steering << c.onStraight;
    // Holds in the steering cases too, so the push follows the heading from before this frame's
    // turn; a turn of 3 degrees first would give it a y part.
    EXPECT_NEAR(r.impulseY, 0, 1e-12);
  }
  // no push before the green light or after the finish
  DrivingState waiting;
  EXPECT_EQ(driveFrame(waiting, power, false).impulseX, 0);
  DrivingState done;
  done.raceOver = true;
  // Above the resting pitch, to leave room for a fall although the pedal was not touched.
  done.pitch = 1.3;
  const DriveResult r = driveFrame(done, power, true);
  EXPECT_EQ(r.impulseX, 0);
  EXPECT_EQ(r.impulseY, 0);
  EXPECT_LT(done.pitch, 1.3);
}

TEST(DrivingModel, EnginePitchRisesUnderThrottleAndFallsOtherwise) {
  const CarPower power{0.27, 0, 1};
  DrivingState car;
  // A new state has the throttle down, so 200 frames are enough to climb from 1 to the top. The
  // bounds let the pitch pass 1.6 by no more than 0.005.
  for (int i = 0; i < 200; ++i) driveFrame(car, power, true);
  EXPECT_NEAR(car.pitch, 1.6, 0.006);
  EXPECT_LE(car.pitch, 1.6 + 0.005);
  car.steering = 1;
  driveFrame(car, power, true);
  const double afterTurn = car.pitch;
  // Steering lowers the pitch even with the throttle held: one frame takes off 0.015, from 1.6 to
  // about 1.585.
  EXPECT_NEAR(afterTurn, 1.6 - 0.015, 0.006);
  car.steering = 0;
  car.pedal = 0;
  for (int i = 0; i < 200; ++i) driveFrame(car, power, true);
  EXPECT_LE(car.pitch, 1.0);
  // The fall may end a little under 1, by less than 0.015.
  EXPECT_GT(car.pitch, 1.0 - 0.015);
  // before the green light the pitch stays
  DrivingState idle;
  for (int i = 0; i < 10; ++i) driveFrame(idle, power, false);
  EXPECT_EQ(idle.pitch, 1);
}

// Bearings are degrees with 0 up and 90 to the right, rounded up to a whole number and kept above
// -270 and up to 90. A direction beyond 90 is given a full turn lower: 135 - 360 = -225.
TEST(OpponentDriver, BearingPointsAtTheTargetInWholeDegrees) {
  struct Case {
    double x, y, tx, ty, bearing;
  };
  const std::vector<Case> cases = {
      {100, 100, 0, 100, -90},     // target to the left
      {100, 100, 200, 100, 90},    // to the right
      {100, 100, 100, 0, 0},       // straight up
      {100, 100, 100, 200, -180},  // straight down
      {0, 0, 10, -10, 45},         // up and right
      {0, 0, -10, 10, -135},       // down and left
      {0, 0, 10, 10, -225},        // down and right: 135 is given as -225
      {0, 0, -1000, -1, -89},      // almost left, a little up: ceiling raises it
  };
  for (const Case& c : cases) {
    const double b = bearingToward(c.x, c.y, c.tx, c.ty);
    EXPECT_EQ(b, c.bearing) << c.tx << "," << c.ty;
    EXPECT_GT(b, -270);
    EXPECT_LE(b, 90);
    // the push along the bearing points at the target
    const double dx = std::sin(b * M_PI / 180), dy = -std::cos(b * M_PI / 180);
    const double len = std::hypot(c.tx - c.x, c.ty - c.y);
    // The dot product over the length is the cosine of the error. 0.999 allows about 2.5 degrees,
    // more than the rounding up to a whole degree can cause.
    EXPECT_GT((dx * (c.tx - c.x) + dy * (c.ty - c.y)) / len, 0.999) << c.tx << "," << c.ty;
  }
}

TEST(OpponentDriver, HeadingSwingsByNineAndRestsWithinNineBelowTheBearing) {
  // from -90 toward a bearing of 0: -81, -72 ... -9, 0 then stays
  double h = -90;
  // Ten swings of 9 cover the 90 degrees exactly.
  for (int i = 0; i < 10; ++i) h = turnTowardBearing(h, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(turnTowardBearing(0, 0), 0);
  EXPECT_EQ(turnTowardBearing(-3, 0), -3);  // +9 overshoots, -9 brings it back
  // Above the bearing the heading simply falls by 9.
  EXPECT_EQ(turnTowardBearing(20, 0), 11);
  // same side rules
  EXPECT_EQ(turnTowardBearing(-200, 10), 151);   // -200 becomes 160, then falls by 9
  EXPECT_EQ(turnTowardBearing(30, -200), -321);  // 30 becomes -330, then grows by 9
  EXPECT_EQ(turnTowardBearing(200, -10), -151);  // 200 becomes -160, then grows by 9
  for (double b : {-269.0, -180.0, -90.0, 0.0, 45.0, 90.0}) {
    double heading = -90;
    // 80 swings make 720 degrees, enough to settle from any of these starts. The heading then
    // rests at or up to 9 below the bearing, never above it, so it doesn't flutter about the
    // target.
    for (int i = 0; i < 80; ++i) heading = turnTowardBearing(heading, b);
    EXPECT_LE(heading, b);
    EXPECT_GT(heading, b - 9);
  }
}

TEST(OpponentDriver, PointAdvanceStartPointsAndLineChoice) {
  int draws = 0;
  const auto drawTwo = [&] {
    ++draws;
    return 2;
  };
  OpponentLineState op;                                                // line 1, aiming at point 4
  // The point's fields are its line, its number, whether a straight begins there, and whether it
  // is a start point.
  EXPECT_FALSE(reachPoint(op, {1, 4, false, false}, false, drawTwo));  // before the green light
  EXPECT_EQ(op.goToPoint, 4);
  EXPECT_FALSE(reachPoint(op, {2, 4, true, false}, true, drawTwo));  // the other line's point
  EXPECT_EQ(op.goToPoint, 4);
  EXPECT_TRUE(op.onStraight);                                         // but its flag is taken
  EXPECT_FALSE(reachPoint(op, {1, 5, false, false}, true, drawTwo));  // not the point aimed at
  EXPECT_EQ(op.goToPoint, 4);
  EXPECT_FALSE(op.onStraight);
  // Each point reached moves the aim on by one, 4 to 5 to 6, without a draw.
  for (int p = 4; p <= 5; ++p) EXPECT_TRUE(reachPoint(op, {1, p, false, false}, true, drawTwo));
  EXPECT_EQ(op.goToPoint, 6);
  EXPECT_EQ(draws, 0);
  // Point 6 is the last of the line: the aim returns to 1 and the line for the next round is
  // drawn, here and at no other point.
  EXPECT_TRUE(reachPoint(op, {1, 6, true, false}, true, drawTwo));
  EXPECT_EQ(op.goToPoint, 1);
  EXPECT_EQ(op.pathId, 2);
  EXPECT_EQ(draws, 1);
  // start points 1 and 2 of the line count like its points 1 and 2
  EXPECT_FALSE(reachPoint(op, {1, 1, false, true}, true, drawTwo));  // start point of line 1
  EXPECT_TRUE(reachPoint(op, {2, 1, false, true}, true, drawTwo));
  EXPECT_EQ(op.goToPoint, 2);
  EXPECT_TRUE(reachPoint(op, {2, 2, false, true}, true, drawTwo));
  EXPECT_EQ(op.goToPoint, 3);
}

TEST(LapCounter, LapsCountOnlyAfterTheCheckpointsInOrder) {
  LapState car;
  // One crossing as the race handles it: the lap is judged first, then the sensor is counted, both
  // with the same id. The result tells whether a lap began. Id 0 is the line, 1 to 7 are the
  // checkpoints.
  auto cross = [&](int id) {
    const bool lap = countLap(car, id);
    countSensor(car, id);
    return lap;
  };
  EXPECT_TRUE(cross(0));  // the first crossing begins lap 1
  EXPECT_EQ(car.lap, 1);
  EXPECT_EQ(car.checkCounter, 1);
  // out of order: 2 and 3 before 1 count nothing
  EXPECT_FALSE(cross(2));
  EXPECT_FALSE(cross(3));
  EXPECT_EQ(car.checkCounter, 1);
  // Six checkpoints in order bring the counter from 1 to 7.
  for (int id = 1; id <= 6; ++id) cross(id);
  // checkpoint 7 missed: the line counts nothing
  EXPECT_FALSE(cross(0));
  EXPECT_EQ(car.lap, 1);
  EXPECT_EQ(car.checkCounter, 7);
  cross(7);
  EXPECT_TRUE(cross(0));
  EXPECT_EQ(car.lap, 2);
  // A full lap adds eight, seven checkpoints and the line: 1 + 8 = 9. checkPoint is then 1, the
  // sensor that counts next.
  EXPECT_EQ(car.checkCounter, 9);
  EXPECT_EQ(car.checkPoint, 1);
  // crossing the same checkpoint twice counts once
  cross(1);
  cross(1);
  EXPECT_EQ(car.checkCounter, 10);
}

TEST(LapCounter, PositionsExchangeOnlyOnAGreaterCount) {
  LapState player, a, b, c;
  player.myPosition = 4;
  a.myPosition = 1;
  b.myPosition = 2;
  c.myPosition = 3;
  // The field points at the four states, so counts changed below are seen without building it
  // again.
  RaceField field{&player, {&a, &b, &c}, 3};
  // equal counts: nothing moves
  player.checkCounter = a.checkCounter = b.checkCounter = c.checkCounter = 5;
  updatePositionsForPlayer(field);
  EXPECT_EQ(player.myPosition, 4);
  // the player passes more sensors than all: exchanges with each ahead, in creation order
  player.checkCounter = 6;
  updatePositionsForPlayer(field);
  // The exchange with a takes the player from 4 straight to 1 and puts a on 4. b and c are then
  // behind it and keep their places.
  EXPECT_EQ(player.myPosition, 1);
  EXPECT_EQ(a.myPosition, 4);
  EXPECT_EQ(b.myPosition, 2);
  EXPECT_EQ(c.myPosition, 3);
  // an opponent with more than the one ahead moves up, and past the player
  a.checkCounter = 7;
  updatePositionsForOpponent(field, 0);
  EXPECT_EQ(a.myPosition, 1);
  // Places are exchanged, not assigned, so whatever the order, each of 1 to 4 must still occur
  // once.
  std::set<int> places{player.myPosition, a.myPosition, b.myPosition, c.myPosition};
  EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4}));
  // a car behind with a greater count does not lose its place to a lesser one
  c.checkCounter = 3;
  updatePositionsForOpponent(field, 2);
  EXPECT_EQ(c.myPosition, 3);
}

TEST(Grid, SingleRaceDrawsThreeOtherCarsAndTheSlotRule) {
  // A fixed seed makes runs repeatable with one library, but the standard leaves the
  // distribution's algorithm open, so the counts below are given a wide margin.
  std::mt19937 rng(7);
  const RandomInt random = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::map<int, int> slotCounts;
  std::map<int, int> carCounts;
  for (int run = 0; run < 4000; ++run) {
    const int me = 1 + run % 12;
    const Grid g = drawSingleGrid(me, random);
    EXPECT_EQ(g.player.carIndex, me);
    std::set<int> cars{me}, slots{g.player.slot};
    for (int i = 0; i < 3; ++i) {
      cars.insert(g.opponents[i].carIndex);
      slots.insert(g.opponents[i].slot);
      // Opponents take slots 1, 2 and 3 in order, and the one whose slot the player has goes to 4.
      // With the player on 2 they stand on 1, 4 and 3.
      const int expectedSlot = (i + 1 == g.player.slot) ? 4 : i + 1;
      EXPECT_EQ(g.opponents[i].slot, expectedSlot);
      ++carCounts[g.opponents[i].carIndex];
    }
    EXPECT_EQ(cars.size(), 4u);
    EXPECT_EQ(slots, (std::set<int>{1, 2, 3, 4}));
    ++slotCounts[g.player.slot];
  }
  // 4000 runs over 4 slots give about 1000 each.
  for (int slot = 1; slot <= 4; ++slot) EXPECT_NEAR(slotCounts[slot], 1000, 150);
  // Three opponents a run make 12000 draws over 12 cars, again about 1000 each. The player's car
  // can't be drawn, but it changes from run to run, so this evens out.
  for (int car = 1; car <= 12; ++car) EXPECT_NEAR(carCounts[car], 1000, 150);
}

TEST(Grid, ChampionshipGridFromTheHeatDraw) {
  // The first four entries fill slots 1 to 4 and the later ones don't race. The second argument is
  // the player's car.
  const std::optional<Grid> g = championshipGrid("5,1,2,3,4,6,7,8,9,10,11,12", 5);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->player.slot, 1);
  EXPECT_EQ(g->opponents[0].carIndex, 1);
  EXPECT_EQ(g->opponents[0].slot, 2);
  EXPECT_EQ(g->opponents[2].carIndex, 3);
  EXPECT_EQ(g->opponents[2].slot, 4);
  // the player need not be first: its entry gives its slot
  const std::optional<Grid> h = championshipGrid("9,4,12,7", 12);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->player.slot, 3);
  EXPECT_EQ(h->opponents[0].carIndex, 9);
  EXPECT_EQ(h->opponents[1].carIndex, 4);
  EXPECT_EQ(h->opponents[2].carIndex, 7);
  EXPECT_EQ(h->opponents[2].slot, 4);
  // In turn: empty, too few cars, a car twice among the first four, the player's car absent, not a
  // number, a car above 12, an empty entry, a space. None of them yields a partial grid.
  for (const char* bad :
       {"", "5,1,2", "5,1,2,2,3", "1,2,3,4", "5,x,2,3", "5,13,2,3", "5,1,,2,3", "5, 1,2,3"}) {
    EXPECT_FALSE(championshipGrid(bad, 5)) << bad;
  }
}

namespace {

// A profile held in two maps. The reader looks among the numbers first, then the texts, and gives
// nothing for an unknown key, which is how a setting never stored appears. It keeps a pointer to
// this object, so the object must outlive it.
struct FakeProfile {
  std::map<std::string, double> numbers;
  std::map<std::string, std::string> texts;
  ProfileReader reader() {
    return {[this](std::string_view k) -> std::optional<dh::StoreValue> {
      if (auto it = numbers.find(std::string(k)); it != numbers.end()) return it->second;
      if (auto it = texts.find(std::string(k)); it != texts.end()) return it->second;
      return std::nullopt;
    }};
  }
};

}  // namespace

TEST(RaceSettings, OutOfRangeValuesFallBackToTheNearestValidOne) {
  struct Case {
    const char* key;
    double value;
    // A pointer to member, so that each row names the setting its key ends up in.
    int RaceSettings::*field;
    int expected;
  };
  // Most values go to the nearer end of their range, and 2.6 is rounded to 3. ButConfig is
  // different: 0 gives 3, just as 7 does, and not the lowest layout.
  const std::vector<Case> cases = {
      {"TrackID", 0, &RaceSettings::track, 1},
      {"TrackID", 99, &RaceSettings::track, 10},
      {"TrackID", 4, &RaceSettings::track, 4},
      {"TrackID", 2.6, &RaceSettings::track, 3},
      {"NoLapsSingle", -1, &RaceSettings::laps, 3},
      {"NoLapsSingle", 31, &RaceSettings::laps, 30},
      {"Camera", 0, &RaceSettings::camera, 1},
      {"Camera", 7, &RaceSettings::camera, 3},
      {"Difficulty", 9, &RaceSettings::difficulty, 3},
      {"ButConfig", 7, &RaceSettings::butConfig, 3},
      {"ButConfig", 2, &RaceSettings::butConfig, 2},
      {"ButConfig", 0, &RaceSettings::butConfig, 3},
      {"CurrentCar4", 13, &RaceSettings::playerCar, 12},
      {"EngineUpgrade", 7, &RaceSettings::engineUpgrade, 10},
      {"TyreUpgrade", -4, &RaceSettings::tyreUpgrade, 0},
  };
  for (const Case& c : cases) {
    // A fresh profile for each row, so the key under test is the only one stored.
    FakeProfile p;
    p.numbers[c.key] = c.value;
    const RaceSettings s = readRaceSettings(p.reader(), "Single", "");
    EXPECT_EQ(s.*c.field, c.expected) << c.key << " " << c.value;
  }
  FakeProfile empty;
  // A missing key isn't treated like one that is too low: laps become 5 where a stored -1 gives 3,
  // the camera 2 where 0 gives 1, and ButConfig 1 where 0 gives 3. A missing best lap reads as
  // 10000, which a lap of ordinary length beats.
  const RaceSettings d = readRaceSettings(empty.reader(), "Single", "");
  EXPECT_EQ(d.track, 1);
  EXPECT_EQ(d.laps, 5);
  EXPECT_EQ(d.camera, 2);
  EXPECT_EQ(d.butConfig, 1);
  EXPECT_EQ(d.storedBestLap, 10000);
}

TEST(RaceSettings, ChampionshipReadsItsOwnKeys) {
  FakeProfile p;
  // "ChampTrack" past the last track (every event run) races the last track, with its record.
  p.numbers = {{"ChampTrack", dh::kTracks + 1},
               {"NoLapsChamp2", 7},
               {"ChampCar", 5},
               {"TrackID", 3},
               {"BestLap" + std::to_string(dh::kTracks), 8.5}};
  p.texts = {{"ChampCarType", "m"}, {"ChampHeats", "5,1,2,3"}};
  // "Champ" selects the championship keys: the TrackID of 3 is stored as well but must not be
  // used.
  const RaceSettings s = readRaceSettings(p.reader(), "Champ", "");
  EXPECT_TRUE(s.championship);
  EXPECT_EQ(s.track, dh::kTracks);
  EXPECT_EQ(s.laps, 7);
  EXPECT_EQ(s.playerCar, 5);
  EXPECT_EQ(s.carClass->code, "m");
  EXPECT_EQ(s.champHeats, "5,1,2,3");
  // Found under the last track's key, so the record is looked up after the track number has been
  // brought into range.
  EXPECT_EQ(s.storedBestLap, 8.5);
}

// The ghost race's field in the race rules: the player and one ghost on the ghost race's start
// slots; the ghost is moved by position only and its crossings count as any car's.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "race/data/track_data.hpp"
#include "race/engine/race_world.hpp"

using namespace dh::race;

namespace {

struct Counter : RaceEvents {
  int clockStarts = 0;
  int hits = 0;
  std::vector<std::pair<int, int>> finished;  // opponent, finishedCount
  void clockStarted() override { ++clockStarts; }
  void playerHitCar(bool) override { ++hits; }
  void opponentFinished(int opponent, int count) override { finished.emplace_back(opponent, count); }
};

RaceSetup ghostSetup(int track, int playerSlot, int ghostCar) {
  RaceSetup s;
  s.track = track;
  s.laps = 10;
  s.grid.player = {3, playerSlot};
  s.ghost = GhostSetup{ghostCar, &carClassByIndex(2)};
  return s;
}

// Moves the ghost in straight steps of at most `step` units from where it is to `to`.
void driveGhost(RaceWorld& race, dh::physics::Vec2 to, double step) {
  dh::physics::Vec2 at = race.position(race.opponents()[0]);
  while (true) {
    const double dx = to.x - at.x, dy = to.y - at.y;
    const double d = std::hypot(dx, dy);
    if (d <= step) break;
    at = {at.x + dx / d * step, at.y + dy / d * step};
    race.placeGhost(at, -90);
    race.frame();
  }
  race.placeGhost(to, -90);
  race.frame();
}

}  // namespace

TEST(GhostField, TwoCarsOnTheGhostSlotsFacingMinusNinety) {
  for (const int track : {1, 6}) {
    for (const int slot : {1, 2}) {
      RaceWorld race(ghostSetup(track, slot, 3), nullptr);
      ASSERT_EQ(race.opponents().size(), 1u);
      const OpponentCar& ghost = race.opponents()[0];
      EXPECT_TRUE(ghost.isGhost);
      const double top = track == 6 ? 160 : 185;
      EXPECT_NEAR(race.position(race.player()).y, slot == 1 ? top : top + 80, 1e-3);
      EXPECT_NEAR(race.position(ghost).y, slot == 1 ? top + 80 : top, 1e-3);
      EXPECT_NEAR(race.position(ghost).x, 1200, 1e-3);
      EXPECT_NEAR(race.heading(race.player()), -90, 1e-3);
      EXPECT_EQ(race.player().lap.myPosition, slot);
      EXPECT_EQ(ghost.lap.myPosition, 3 - slot);
      EXPECT_EQ(ghost.carClass->code, "m");  // the ghost's own class, not the player's
    }
  }
}

TEST(GhostField, AGhostLeftStandingStillCrossesTheLineWhenMovedAndNeverHitsThePlayer) {
  Counter events;
  RaceWorld race(ghostSetup(1, 2, 3), &events);
  // long enough for the engine to put a resting body to sleep many times over
  for (int i = 0; i < 300; ++i) race.frame();
  race.greenLight();
  // straight through the player's car, then over the start/finish line
  driveGhost(race, race.position(race.player()), 5);
  EXPECT_EQ(events.hits, 0) << "driving through the ghost is nothing";
  EXPECT_FALSE(race.clockRunning());
  driveGhost(race, {950, 185}, 5);
  EXPECT_TRUE(race.clockRunning()) << "the ghost's crossing of the line was seen";
  EXPECT_EQ(events.clockStarts, 1);
  EXPECT_EQ(race.opponents()[0].lap.lap, 1);
  EXPECT_EQ(race.opponents()[0].lap.checkPoint, 1);
}

TEST(GhostField, AGhostThatLapsFirstFinishesFirstWhateverItsCarIndex) {
  Counter events;
  // the ghost carries the player's own car index
  RaceWorld race(ghostSetup(1, 2, 3), &events);
  race.greenLight();
  const auto rects = dh::trackdata::checkpointRects(1);
  const auto line = dh::trackdata::startFinishRect(1);
  driveGhost(race, {line.x - 20, line.y}, 8);
  for (int lap = 0; lap < 10; ++lap) {
    for (const auto& c : rects) driveGhost(race, {c.x, c.y}, 8);
    driveGhost(race, {line.x - 20, line.y}, 8);
  }
  ASSERT_EQ(events.finished.size(), 1u);
  EXPECT_EQ(events.finished[0], std::make_pair(0, 1));
  EXPECT_EQ(race.finishingCars(), std::vector<int>{0});
  EXPECT_FALSE(race.player().lap.raceOver);
  EXPECT_EQ(race.opponents()[0].lap.myPosition, 1);
  EXPECT_EQ(race.player().lap.myPosition, 2);
}

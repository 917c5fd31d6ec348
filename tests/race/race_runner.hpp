#pragma once
// Runs whole races of the race rules with the autopilot at the wheel, frame by frame as the
// race scene does (green light at 5000 ms, 30 frames a second), for tests and benchmarks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "race/engine/autopilot.hpp"
#include "race/engine/race_world.hpp"

namespace dh::race::testing {

inline constexpr int kGreenLightFrame = 150;  // 5000 ms at 30 frames a second

struct RunOptions {
  int track = 1;
  int laps = 3;
  int playerCar = 1;
  const CarClass* carClass = &sprintCars();
  int difficulty = 2;
  int engineUpgrade = 0;
  int tyreUpgrade = 0;
  std::uint32_t seed = 1;
  int maxFrames = 30 * 600;
  bool autopilot = true;
  // where the autopilot drives, between the island (0) and the outer wall (1)
  double lane = 0.42;
  double reach = 1;
};

struct LapEvents : RaceEvents {
  std::vector<std::string> lastLaps;
  int positionUpdates = 0;
  void lastLapChanged(const std::string& text) override { lastLaps.push_back(text); }
  void positionsChanged() override { ++positionUpdates; }
};

struct RunResult {
  bool finished = false;
  int frames = 0;
  std::string result;
  std::vector<std::string> lapTexts;
  double bestLap = 0;
  double topSpeed = 0;  // of the player's car, units per second
  // longest time, in frames, that an opponent still racing went without counting a sensor
  int longestOpponentStall = 0;
  std::array<int, 3> opponentLaps{};
  // times the player's car went along the bottom straight past the middle of the world
  // (x 1000, toward larger x): once a lap, counted or not
  int bottomCrossings = 0;
  // the player's car's distance from the island and from the outer wall at each sensor it
  // counted, the largest of each
  double farthestFromIsland = 0;
  double farthestFromOuterWall = 0;
};

// Distance from a point to a closed ring of edges.
inline double distanceToRing(std::span<const trackdata::Vec2> ring, double x, double y) {
  double best = 1e18;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const trackdata::Vec2& a = ring[i];
    const trackdata::Vec2& b = ring[(i + 1) % ring.size()];
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double t = std::clamp(((x - a.x) * ex + (y - a.y) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
    best = std::min(best, std::hypot(x - a.x - t * ex, y - a.y - t * ey));
  }
  return best;
}

// The player's car steered as the autopilot wants it this frame.
inline void steerAsThePilotWants(RaceWorld& world, const Autopilot& pilot) {
  const PlayerCar& p = world.player();
  const auto at = world.position(p);
  const auto v = world.velocity(p);
  const int want = pilot.steer(
      {at.x, at.y, world.heading(p), v.x, v.y, p.drive.steering, p.drive.rightRate, p.drive.leftRate});
  if (want != p.drive.steering) {
    if (p.drive.steering != 0) world.steerEnded(p.drive.steering);
    if (want != 0) world.steerBegan(want);
  }
}

class RaceRunner {
 public:
  explicit RaceRunner(const RunOptions& o) : options_(o), pilot_(o.track, o.lane, o.reach) {
    RaceSetup setup;
    setup.track = o.track;
    setup.laps = o.laps;
    setup.carClass = o.carClass;
    setup.difficulty = o.difficulty;
    setup.playerEngineUpgrade = o.engineUpgrade;
    setup.playerTyreUpgrade = o.tyreUpgrade;
    setup.seed = o.seed;
    drawField(setup, o.playerCar);
    world_ = std::make_unique<RaceWorld>(setup, &events_);
  }

  // One running frame: the green light when due, the autopilot's touches, the race's frame.
  void frame() {
    if (frame_ == kGreenLightFrame) world_->greenLight();
    if (options_.autopilot && world_->started()) steerAsThePilotWants(*world_, pilot_);
    world_->frame();
    ++frame_;
  }

  RunResult run() {
    RunResult r;
    std::array<int, 3> lastCount{};
    std::array<int, 3> lastChange{};
    const trackdata::TrackGeometry& g = trackdata::geometry(options_.track);
    constexpr double kMiddle = trackdata::kWorldWidth / 2;
    auto before = world_->position(world_->player());
    int counted = 0;
    while (frame_ < options_.maxFrames && !world_->player().lap.raceOver) {
      frame();
      const auto at = world_->position(world_->player());
      if (before.x < kMiddle && at.x >= kMiddle && at.y > trackdata::kWorldHeight / 2) ++r.bottomCrossings;
      before = at;
      if (world_->player().lap.checkCounter != counted) {
        counted = world_->player().lap.checkCounter;
        r.farthestFromIsland = std::max(r.farthestFromIsland, distanceToRing(g.island, at.x, at.y));
        r.farthestFromOuterWall = std::max(r.farthestFromOuterWall, distanceToRing(g.outer, at.x, at.y));
      }
      const auto v = world_->velocity(world_->player());
      r.topSpeed = std::max(r.topSpeed, std::hypot(v.x, v.y));
      for (int i = 0; i < 3; ++i) {
        const OpponentCar& op = world_->opponents()[i];
        if (op.lap.checkCounter != lastCount[i] || op.lap.raceOver || frame_ < kGreenLightFrame) {
          lastCount[i] = op.lap.checkCounter;
          lastChange[i] = frame_;
        }
        r.longestOpponentStall = std::max(r.longestOpponentStall, frame_ - lastChange[i]);
      }
    }
    r.finished = world_->player().lap.raceOver;
    r.frames = frame_;
    r.result = world_->resultText();
    r.lapTexts = events_.lastLaps;
    r.bestLap = world_->bestLap();
    for (int i = 0; i < 3; ++i) r.opponentLaps[i] = world_->opponents()[i].lap.lap;
    return r;
  }

  // Runs until 90 frames after the player's finish (the game leaves the race 3 s after it),
  // paused for `pauseFrames` frames (nothing steps) before each frame of `pauses`;
  // `afterFrame` sees the world after every running frame.
  template <typename AfterFrame>
  void runThrough(const std::set<int>& pauses, int pauseFrames, AfterFrame&& afterFrame) {
    int after = 0;
    for (int frame = 0; frame < options_.maxFrames && after < 90; ++frame) {
      if (pauses.count(frame)) {
        world_->pause();
        for (int i = 0; i < pauseFrames; ++i) world_->frame();
        world_->resume();
      }
      this->frame();
      afterFrame(*world_);
      if (world_->player().lap.raceOver) ++after;
    }
  }

  RaceWorld& world() { return *world_; }
  const LapEvents& events() const { return events_; }

 private:
  RunOptions options_;
  Autopilot pilot_;
  LapEvents events_;
  std::unique_ptr<RaceWorld> world_;
  int frame_ = 0;
};

}  // namespace dh::race::testing

#pragma once
// Runs whole races of the race rules with the autopilot at the wheel, frame by frame as the
// race scene does (green light at 5000 ms, 30 frames a second), for tests and benchmarks.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "race/autopilot.hpp"
#include "race/race_world.hpp"

namespace dh::race::testing {

inline constexpr int kGreenLightFrame = 150;  // 5000 ms at 30 frames a second

struct RunOptions {
  int track = 1;
  int laps = 3;
  int playerCar = 1;
  const CarClass* carClass = &kCarClasses[3];
  int difficulty = 2;
  int engineUpgrade = 0;
  int tyreUpgrade = 0;
  std::uint32_t seed = 1;
  int maxFrames = 30 * 600;
  bool autopilot = true;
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
};

class RaceRunner {
 public:
  explicit RaceRunner(const RunOptions& o) : options_(o), rng_(o.seed), pilot_(o.track) {
    RaceSetup setup;
    setup.track = o.track;
    setup.laps = o.laps;
    setup.carClass = o.carClass;
    setup.difficulty = o.difficulty;
    setup.playerEngineUpgrade = o.engineUpgrade;
    setup.playerTyreUpgrade = o.tyreUpgrade;
    const RandomInt random = [this](int lo, int hi) {
      return std::uniform_int_distribution<int>(lo, hi)(rng_);
    };
    setup.grid = drawSingleGrid(o.playerCar, random);
    drawOpponentUpgrades(setup, random);
    world_ = std::make_unique<RaceWorld>(setup, random, &events_);
  }

  // One running frame: the green light when due, the autopilot's touches, the race's frame.
  void frame() {
    if (frame_ == kGreenLightFrame) world_->greenLight();
    if (options_.autopilot && world_->started()) {
      const PlayerCar& p = world_->player();
      const auto at = world_->position(p);
      const auto v = world_->velocity(p);
      const int want = pilot_.steer(
          {at.x, at.y, world_->heading(p), v.x, v.y, p.drive.steering, p.drive.rightRate, p.drive.leftRate});
      if (want != p.drive.steering) {
        if (p.drive.steering != 0) world_->steerEnded(p.drive.steering);
        if (want != 0) world_->steerBegan(want);
      }
    }
    world_->frame();
    ++frame_;
  }

  RunResult run() {
    RunResult r;
    std::array<int, 3> lastCount{};
    std::array<int, 3> lastChange{};
    while (frame_ < options_.maxFrames && !world_->player().lap.raceOver) {
      frame();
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

  RaceWorld& world() { return *world_; }

 private:
  RunOptions options_;
  std::mt19937 rng_;
  Autopilot pilot_;
  LapEvents events_;
  std::unique_ptr<RaceWorld> world_;
  int frame_ = 0;
};

}  // namespace dh::race::testing

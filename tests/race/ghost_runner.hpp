#pragma once
// Ghost races of the race rules for tests and benchmarks, stepped as the ghost race scene
// steps them: the autopilot at the player's wheel, and after the green light the ghost placed
// on its path after each step's frame logic, before the physics step.
#include <vector>

#include "race/engine/autopilot.hpp"
#include "race/engine/race_world.hpp"
#include "race/engine/redrive.hpp"
#include "tests/race/race_runner.hpp"

namespace dh::race::testing {

struct GhostRun {
  RaceSetup setup;
  std::vector<CarPose> poses;  // the player's, after each step
  format::RaceInputs inputs;
};

inline RaceSetup ghostRaceSetup(int track, const CarClass& cls, int car, int slot, int laps) {
  RaceSetup s;
  s.track = track;
  s.laps = laps;
  s.carClass = &cls;
  s.grid.player = {car, slot};
  s.ghost = GhostSetup{car == 1 ? 2 : 1, &cls};
  return s;
}

// Drives the player with an autopilot on `lane`; the ghost follows `ghostPath` (one pose a
// step from the green light on) and stays on its last pose after it, or never moves when the
// path is empty. Runs until 90 steps after the player's finish.
inline GhostRun driveGhostRace(const RaceSetup& setup, double lane, const std::vector<CarPose>& ghostPath,
                               int maxSteps = 30 * 600) {
  GhostRun out;
  out.setup = setup;
  RaceWorld w(setup, nullptr);
  const Autopilot pilot(setup.track, lane, lane > 0.7 ? 0.4 : 1);
  std::size_t next = 0;
  int after = 0;
  for (int step = 0; step < maxSteps && after < 90; ++step) {
    if (step == kGreenLightFrame) w.greenLight();
    if (w.started()) steerAsThePilotWants(w, pilot);
    w.frameLogic();
    if (w.started() && next < ghostPath.size()) {
      w.placeGhost(ghostPath[next].at, ghostPath[next].rotation);
      ++next;
    }
    w.stepPhysics();
    out.poses.push_back({w.position(w.player()), w.heading(w.player())});
    if (w.player().lap.raceOver) ++after;
  }
  out.inputs = w.inputs();
  return out;
}

// The player's path from the green light on: a ghost's path for another race.
inline std::vector<CarPose> pathAfterGreen(const GhostRun& run) {
  return {run.poses.begin() + static_cast<long>(run.inputs.greenStep), run.poses.end()};
}

}  // namespace dh::race::testing

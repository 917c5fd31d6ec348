#pragma once
// A race driven again from its inputs, headless: the same RaceWorld, stepped as the race scene
// steps it (the green light before its step, then each step's controls, frame logic and
// physics), giving the player's car's pose after every step and the race's times. Everything
// a recording of the race is made from is here: the start position, and per step from the
// green light on the position and heading after the step.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/race_inputs.hpp"
#include "race/engine/physics/physics_world.hpp"
#include "race/engine/race_world.hpp"

namespace dh::race {

struct CarPose {
  physics::Vec2 at;     // content units
  double rotation = 0;  // degrees, as RaceWorld::heading gives it
};

enum class RedriveOutcome {
  Driven,        // every step of the inputs was driven
  WrongVersion,  // the inputs come from another engine version: nothing driven
};

struct RedriveResult {
  RedriveOutcome outcome = RedriveOutcome::Driven;
  CarPose start;                      // the player's car before the first step
  std::vector<CarPose> poses;         // after each step, from step 0
  long greenStep = 0;                 // the first step after the green light (poses[greenStep] is
                                      // the recording's frame 1)
  std::vector<double> lapTimes;       // each counted lap's time (RaceClock::value, 12.06 for 12.06 s)
  std::vector<std::string> lapTexts;  // the same as the race shows them ("12.06 s")
  double bestLap = kNoLapThisRace;    // kNoLapThisRace when no lap was completed
  bool finished = false;              // the player crossed the line after the last lap
  long finishStep = -1;               // the step of the finishing crossing
  double finishTime = 0;              // the race clock at the finish (RaceClock::value)
  std::string finishText;             // the same as the top bar shows it ("61.23 s")
  std::vector<int> finishingCars;     // RaceWorld::finishingCars at the end
  std::string resultText;             // RaceWorld::resultText at the end
};

// Drives `inputs` through a race of `setup` (the field, the ghost, the seed and the control
// layout as the game drove it). Runs every step of the inputs, the steps after the finish too
// (the game records until it leaves the race).
RedriveResult redrive(const RaceSetup& setup, const format::RaceInputs& inputs);

// Steps `world` once with `controls` as the race scene does, turning the green light on first
// when this step is the inputs' green step.
void driveStep(RaceWorld& world, const StepControls& controls, long greenStep);

}  // namespace dh::race

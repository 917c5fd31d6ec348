#pragma once
// The player's controls as one step of the race uses them, and their state number in the
// race's inputs (formats/race_inputs.hpp). A steering control pressed since the previous step
// starts its turn at the slowest rate, even when the same way was held before; so a press is
// part of the state, besides what is held.
#include <cstdint>

#include "race/rules/driving_model.hpp"

namespace dh::race {

struct StepControls {
  int steering = kSteerNone;  // kSteerLeft, kSteerNone or kSteerRight
  int pedal = kNoPedal;       // kThrottle, kNoPedal or kBrake
  bool pressed = false;       // the steering was pressed anew since the previous step
  friend bool operator==(const StepControls&, const StepControls&) = default;
};

// 0 to 14: the pedal (none, throttle, brake) times five, plus the steering (none, left, right,
// left pressed anew, right pressed anew). A press without steering is no state of its own.
std::uint8_t stateOf(const StepControls& c);
// The controls of a state 0 to 14 (anything above reads as 14).
StepControls controlsOf(std::uint8_t state);

}  // namespace dh::race

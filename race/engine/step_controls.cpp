/*
 * Packs one step's pedal and steering into a single number and unpacks it again; a press without
 * steering is dropped on the way.
 */
#include "race/engine/step_controls.hpp"

#include <algorithm>

namespace dh::race {
namespace {

constexpr int kSteerCodes = 5;

int pedalCode(int pedal) {
  return pedal == kThrottle ? 1 : pedal == kBrake ? 2 : 0;
}

int steerCode(const StepControls& c) {
  if (c.steering == kSteerNone) return 0;
  return (c.steering == kSteerLeft ? 1 : 2) + (c.pressed ? 2 : 0);
}

}  // namespace

std::uint8_t stateOf(const StepControls& c) {
  return static_cast<std::uint8_t>(pedalCode(c.pedal) * kSteerCodes + steerCode(c));
}

StepControls controlsOf(std::uint8_t state) {
  const int s = std::min<int>(state, 14);
  const int pedal = s / kSteerCodes, steer = s % kSteerCodes;
  StepControls c;
  c.pedal = pedal == 1 ? kThrottle : pedal == 2 ? kBrake : kNoPedal;
  // Odd steering codes are left, even ones right: 13 gives pedal 2 and steering 3, braking with
  // left pressed anew.
  c.steering = steer == 0 ? kSteerNone : (steer % 2 == 1 ? kSteerLeft : kSteerRight);
  c.pressed = steer >= 3;
  return c;
}

}  // namespace dh::race

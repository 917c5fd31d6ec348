#pragma once
// The race's inputs: the player's controls at every step of a race, so the race can be driven
// again step by step with the same engine. A step holds one of kControlStates control states
// (what the race's steering and pedal stood at when the step ran); the text form is run-length
// coded, then Base64, and small enough for a form field (a ten-lap race is a few kilobytes).
//
// Bytes before Base64: the engine version (2 bytes, big-endian), the step of the green light
// (4 bytes), the number of steps (4 bytes), then one byte per run: the state in the high four
// bits, the run's length less one in the low four (a longer run takes several bytes).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dh::format {

// Steering none, left, right, left pressed anew, right pressed anew; times pedal none,
// throttle, brake: 15 states, 0 to 14.
inline constexpr int kControlStates = 15;

struct RaceInputs {
  int engineVersion = 0;            // of the engine that drove the race (0 to 65535)
  std::int64_t greenStep = 0;       // the first step driven after the green light
  std::vector<std::uint8_t> steps;  // one state per step, from the race's first step
  friend bool operator==(const RaceInputs&, const RaceInputs&) = default;
};

std::string encodeRaceInputs(const RaceInputs& inputs);

enum class RaceInputsError {
  None,
  NotBase64,      // not strict Base64
  Short,          // fewer bytes than the header
  TooManySteps,   // more steps than the caller allows
  BadState,       // a state above 14
  WrongCount,     // the runs do not add up to the number of steps
  SplitRun,       // a run of one state split where the encoder would not split it
  GreenAfterEnd,  // the green light comes after the last step
};

// One line that names the fault, for the service's reply.
std::string_view describe(RaceInputsError error);

struct DecodedRaceInputs {
  RaceInputsError error = RaceInputsError::None;
  RaceInputs inputs;  // empty unless ok()
  bool ok() const { return error == RaceInputsError::None; }
};

// Strict reader of the text form: refuses anything encodeRaceInputs would not write, and any
// race of more than `maxSteps` steps before expanding a single run.
DecodedRaceInputs decodeRaceInputs(std::string_view text, std::size_t maxSteps);

}  // namespace dh::format

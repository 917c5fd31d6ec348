/*
 * Packs a race's control states into a ten-byte header and one-byte runs, wraps the bytes in
 * Base64, and reads such text back. Decoding checks the header's size and step count before it
 * expands the runs, so the caller's bound also limits the memory reserved. A refusal leaves
 * through failed(), which carries the error with empty inputs, never a half-read race.
 */
#include "formats/race_inputs.hpp"

#include "formats/base64.hpp"

namespace dh::format {
namespace {

constexpr std::size_t kHeaderBytes = 10;
// Four bits hold the length less one, so 0 to 15 stand for runs of 1 to 16 steps.
constexpr std::size_t kLongestRun = 16;

void putBigEndian(std::string& out, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Does not check bounds: the caller must know that `bytes` bytes lie in `in` from `at` on.
std::uint64_t getBigEndian(std::string_view in, std::size_t at, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value = value << 8 | static_cast<std::uint8_t>(in[at + static_cast<std::size_t>(i)]);
  return value;
}

DecodedRaceInputs failed(RaceInputsError error) {
  DecodedRaceInputs out;
  out.error = error;
  return out;
}

// The runs after the header, into `steps`; the count is known to be at most the caller's bound.
RaceInputsError expandRuns(std::string_view runs, std::uint64_t count, std::vector<std::uint8_t>& steps) {
  steps.reserve(count);
  std::size_t lastLength = kLongestRun;
  for (const char c : runs) {
    const auto byte = static_cast<std::uint8_t>(c);
    const std::uint8_t state = byte >> 4;
    const std::size_t length = (byte & 0x0F) + 1u;
    if (state >= kControlStates) return RaceInputsError::BadState;
    // Equal neighbouring runs are accepted only when the earlier one is full: 20 equal steps must
    // come as 16 and 4, not 4 and 16. This keeps one run coding for each sequence of steps.
    if (!steps.empty() && steps.back() == state && lastLength != kLongestRun)
      return RaceInputsError::SplitRun;
    lastLength = length;
    // Tested before the insert, so `steps` never grows past the count it reserved.
    if (steps.size() + length > count) return RaceInputsError::WrongCount;
    steps.insert(steps.end(), length, state);
  }
  return steps.size() == count ? RaceInputsError::None : RaceInputsError::WrongCount;
}

}  // namespace

std::string encodeRaceInputs(const RaceInputs& inputs) {
  std::string bytes;
  putBigEndian(bytes, static_cast<std::uint64_t>(inputs.engineVersion), 2);
  putBigEndian(bytes, static_cast<std::uint64_t>(inputs.greenStep), 4);
  putBigEndian(bytes, inputs.steps.size(), 4);
  for (std::size_t i = 0; i < inputs.steps.size();) {
    std::size_t run = 1;
    while (run < kLongestRun && i + run < inputs.steps.size() && inputs.steps[i + run] == inputs.steps[i])
      ++run;
    // Three steps of state 4 become 0x42: state 4 above, length less one below.
    bytes.push_back(static_cast<char>((inputs.steps[i] & 0x0F) << 4 | (run - 1)));
    i += run;
  }
  return base64Encode(bytes);
}

std::string_view describe(RaceInputsError error) {
  switch (error) {
    case RaceInputsError::None:
      return "the inputs are well formed";
    case RaceInputsError::NotBase64:
      return "the inputs are not Base64";
    case RaceInputsError::Short:
      return "the inputs are cut short";
    case RaceInputsError::TooManySteps:
      return "the inputs hold a race that is too long";
    case RaceInputsError::BadState:
      return "the inputs hold a control that does not exist";
    case RaceInputsError::WrongCount:
      return "the inputs do not add up to their number of steps";
    case RaceInputsError::SplitRun:
      return "the inputs split a run of one control";
    case RaceInputsError::GreenAfterEnd:
      return "the inputs end before the green light";
  }
  return "the inputs are wrong";
}

DecodedRaceInputs decodeRaceInputs(std::string_view text, std::size_t maxSteps) {
  const auto bytes = base64Decode(text);
  if (!bytes) return failed(RaceInputsError::NotBase64);
  if (bytes->size() < kHeaderBytes) return failed(RaceInputsError::Short);
  const std::uint64_t count = getBigEndian(*bytes, 6, 4);
  if (count > maxSteps) return failed(RaceInputsError::TooManySteps);
  DecodedRaceInputs out;
  out.inputs.engineVersion = static_cast<int>(getBigEndian(*bytes, 0, 2));
  out.inputs.greenStep = static_cast<std::int64_t>(getBigEndian(*bytes, 2, 4));
  // A green step equal to the count passes: with 500 steps, 500 is accepted and 501 refused.
  if (static_cast<std::uint64_t>(out.inputs.greenStep) > count) return failed(RaceInputsError::GreenAfterEnd);
  const RaceInputsError error =
      expandRuns(std::string_view(*bytes).substr(kHeaderBytes), count, out.inputs.steps);
  if (error != RaceInputsError::None) return failed(error);
  return out;
}

}  // namespace dh::format

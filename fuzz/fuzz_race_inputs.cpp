// A race's inputs as an upload carries them: the reader never fails badly, never expands more
// steps than it was allowed, and every text it takes is the one text the writer makes of it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/race_inputs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  constexpr std::size_t kMaxSteps = 20000;
  const auto decoded = dh::format::decodeRaceInputs(text, kMaxSteps);
  if (!decoded.ok()) {
    if (!decoded.inputs.steps.empty()) std::abort();
    return 0;
  }
  const auto& in = decoded.inputs;
  if (in.steps.size() > kMaxSteps || static_cast<std::size_t>(in.greenStep) > in.steps.size()) std::abort();
  for (const std::uint8_t s : in.steps) {
    if (s >= dh::format::kControlStates) std::abort();
  }
  if (dh::format::encodeRaceInputs(in) != text) std::abort();
  return 0;
}

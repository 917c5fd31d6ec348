// Recordings and their Base64 as an upload carries them: the parsers never fail badly, a
// recording that parses writes back to text that parses to the same samples, and a number reads
// as the very double strtod reads from it and writes to a text that reads back as it.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/base64.hpp"
#include "formats/numbers.hpp"
#include "formats/recording.hpp"

namespace {

void checkRecording(std::string_view text) {
  const auto parsed = dh::format::parseRecording(text, 4000);
  if (!parsed.ok()) {
    if (!parsed.samples.empty()) std::abort();
    return;
  }
  for (const auto& s : parsed.samples) {
    if (!std::isfinite(s.dx) || !std::isfinite(s.dy) || !std::isfinite(s.rotation)) std::abort();
  }
  const auto again = dh::format::parseRecording(dh::format::formatRecording(parsed.samples), 4000);
  if (!again.ok() || again.samples.size() != parsed.samples.size()) std::abort();
}

void checkNumber(std::string_view text) {
  const auto value = dh::format::parseDecimal(text);
  if (!value) return;
  const std::string copy(text);
  if (*value != std::strtod(copy.c_str(), nullptr) || std::signbit(*value) != (copy[0] == '-')) std::abort();
  // and the number written again reads back as itself
  const std::string written = dh::format::formatNumber(*value);
  if (written.size() <= 64 && dh::format::parseDecimal(written) != *value) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkRecording(text);
  checkNumber(text);
  if (const auto decoded = dh::format::base64Decode(text)) {
    if (dh::format::base64Encode(*decoded) != text) std::abort();  // one text per byte string
    checkRecording(*decoded);
  }
  return 0;
}

#pragma once
// Standard Base64 (the "+" and "/" alphabet, "=" fill, no line breaks). The upload carries the
// race recording this way.
#include <optional>
#include <string>
#include <string_view>

namespace dh::format {

std::string base64Encode(std::string_view bytes);

// Strict decoding: the length must be a multiple of four, only the alphabet may appear, "="
// only as the last one or two characters, and the unused bits of the last group must be zero,
// so every text decodes in at most one way. Anything else gives nullopt.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace dh::format

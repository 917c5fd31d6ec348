#pragma once
// UTF-8 one code point at a time, for the name rules of both the game and the service.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dh::format {

// The code point at `pos`, moving `pos` past it; nullopt, with `pos` left where it was, for a
// malformed or overlong sequence, a surrogate or a value above U+10FFFF.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& pos);

void appendUtf8(std::string& out, char32_t c);

}  // namespace dh::format

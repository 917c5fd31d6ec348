/*
 * Turns bytes into Base64 text and back. Both directions rest on one alphabet: encoding indexes it
 * by six-bit value, and decoding looks characters up in a reverse table built from it at compile
 * time. Each takes whole groups of three bytes or four characters in a loop, then a shorter last
 * group on its own.
 */
#include "formats/base64.hpp"

#include <array>
#include <cstdint>

namespace dh::format {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
static_assert(kAlphabet.size() == 64);

// Characters outside the alphabet, "=" among them, map to -1, so the sign alone tells a bad
// character from a value of 0 to 63.
constexpr std::array<std::int8_t, 256> makeDecodeTable() {
  std::array<std::int8_t, 256> table{};
  for (auto& entry : table) entry = -1;
  for (std::size_t i = 0; i < kAlphabet.size(); ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return table;
}
constexpr auto kDecode = makeDecodeTable();
static_assert(kDecode['A'] == 0 && kDecode['/'] == 63 && kDecode['='] == -1);

}  // namespace

std::string base64Encode(std::string_view bytes) {
  std::string out;
  // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                                (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) | std::uint8_t(bytes[i + 2]);
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += kAlphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    const std::uint32_t group = std::uint32_t(std::uint8_t(bytes[i])) << 16;
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    const std::uint32_t group =
        (std::uint32_t(std::uint8_t(bytes[i])) << 16) | (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8);
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  if (text.empty()) return std::string();
  // The text has at least four characters here, so size() - 2 is in range. Eight characters ending
  // in "==" make 8 / 4 * 3 - 2 = 4 bytes.
  const int fill = text.back() != '=' ? 0 : text[text.size() - 2] == '=' ? 2 : 1;
  // Written in place into a string of its final size: an upload's recording is some 20 kB.
  std::string out(text.size() / 4 * 3 - static_cast<std::size_t>(fill), '\0');
  char* to = out.data();
  const std::size_t whole = text.size() - (fill ? 4 : 0);
  for (std::size_t i = 0; i < whole; i += 4) {
    const int a = kDecode[static_cast<unsigned char>(text[i])],
              b = kDecode[static_cast<unsigned char>(text[i + 1])],
              c = kDecode[static_cast<unsigned char>(text[i + 2])],
              d = kDecode[static_cast<unsigned char>(text[i + 3])];
    // A single -1 makes the OR negative, so one test covers four characters; it also refuses a "="
    // before the last group.
    if ((a | b | c | d) < 0) return std::nullopt;
    const auto group = static_cast<std::uint32_t>(a << 18 | b << 12 | c << 6 | d);
    *to++ = static_cast<char>(group >> 16);
    *to++ = static_cast<char>(group >> 8);
    *to++ = static_cast<char>(group);
  }
  if (fill) {
    const std::string_view last = text.substr(whole);
    std::uint32_t group = 0;
    for (int k = 0; k < 4 - fill; ++k) {
      const int value = kDecode[static_cast<unsigned char>(last[static_cast<std::size_t>(k)])];
      if (value < 0) return std::nullopt;
      // The first character lands at bit 18, the next at 12: "QQ==" gives 0x410000, the byte "A",
      // while "QR==" leaves 0x1000 below the byte and is refused.
      group |= static_cast<std::uint32_t>(value) << (18 - 6 * k);
    }
    // the bits past the last byte must be clear: one text for one byte string
    if ((group & (fill == 2 ? 0xFFFFu : 0xFFu)) != 0) return std::nullopt;
    *to++ = static_cast<char>(group >> 16);
    if (fill == 1) *to++ = static_cast<char>(group >> 8);
  }
  return out;
}

}  // namespace dh::format

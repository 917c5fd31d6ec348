// The written form of player names in the browser build (player_name.hpp),
// which has no ICU library of its own: the browser's JavaScript engine carries ICU, and its
// normalisation (String.prototype.normalize) and Unicode properties (\p{...} in regular
// expressions) answer the same questions the desktop build asks ICU.
#include <emscripten.h>

#include <cstdlib>

#include "formats/player_name.hpp"
#include "formats/protocol.hpp"

namespace dh::format {
namespace {

// The bodies are JavaScript: clang-format would split its operators. A backslash does not
// survive the trip into the page's script, so the property classes are built with
// String.fromCharCode(92).
// clang-format off
EM_JS(int, durnholtWhiteSpace, (int c), {
  return new RegExp(String.fromCharCode(92) + 'p{White_Space}', 'u').test(String.fromCodePoint(c)) ? 1 : 0;
});
// Control, format, unassigned, private-use and surrogate code points, and the default
// ignorable ones that are not white space.
EM_JS(int, durnholtInvisibleOrUnknown, (int c), {
  var p = function (name) { return new RegExp(String.fromCharCode(92) + 'p{' + name + '}', 'u'); };
  var s = String.fromCodePoint(c);
  if (['Cc', 'Cf', 'Cn', 'Co', 'Cs'].some(function (kind) { return p(kind).test(s); })) return 1;
  if (p('White_Space').test(s)) return 0;
  return p('Default_Ignorable_Code_Point').test(s) ? 1 : 0;
});
// Normal form C, every run of white space one space, none at either end.
EM_JS(char*, durnholtNormalised, (const char* text), {
  var spaces = new RegExp(String.fromCharCode(92) + 'p{White_Space}+', 'gu');
  var t = UTF8ToString(text).normalize('NFC').replace(spaces, ' ');
  if (t.charAt(0) == ' ') t = t.substring(1);
  if (t.charAt(t.length - 1) == ' ') t = t.substring(0, t.length - 1);
  return allocateUTF8(t);
});
// clang-format on

// The next code point of UTF-8 text from `i`, or -1 for a malformed byte (then one byte on).
long nextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  const int extra = lead >= 0xC2 && lead < 0xE0   ? 1
                    : lead >= 0xE0 && lead < 0xF0 ? 2
                    : lead >= 0xF0 && lead < 0xF5 ? 3
                                                  : 0;
  long c = lead & (0x3F >> extra);
  bool ok = extra > 0;
  for (int k = 1; ok && k <= extra; ++k) {
    const std::size_t at = i + static_cast<std::size_t>(k);
    ok = at < text.size() && (byte(at) & 0xC0) == 0x80;
    if (ok) c = (c << 6) | (byte(at) & 0x3F);
  }
  const long smallest[] = {0, 0x80, 0x800, 0x10000};
  if (!ok || c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return -1;
  }
  i += static_cast<std::size_t>(extra) + 1;
  return c;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool wellFormed(std::string_view text) {
  for (std::size_t i = 0; i < text.size();)
    if (nextCodePoint(text, i) < 0) return false;
  return true;
}

// Well-formed text only.
std::string normalised(const std::string& text) {
  char* out = durnholtNormalised(text.c_str());
  std::string result = out ? out : "";
  std::free(out);
  return result;
}

}  // namespace

bool forbiddenInName(char32_t c) {
  if (protocol::separatorOrQuote(c)) return true;
  if (c > 0x10FFFF) return true;
  return durnholtInvisibleOrUnknown(static_cast<int>(c)) != 0;
}

std::string normalisedName(std::string_view name) {
  if (!wellFormed(name)) return std::string(name);
  return normalised(std::string(name));
}

std::size_t nameLength(std::string_view name) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < name.size(); ++count) nextCodePoint(name, i);
  return count;
}

std::string cleanName(std::string_view typed) {
  std::string kept;
  for (std::size_t i = 0; i < typed.size();) {
    const long c = nextCodePoint(typed, i);
    // white space (a tab, a line break) stays to become one space; the rest forbidden goes
    if (c >= 0 && (durnholtWhiteSpace(static_cast<int>(c)) || !forbiddenInName(static_cast<char32_t>(c))))
      appendUtf8(kept, static_cast<char32_t>(c));
  }
  std::string name = normalised(kept);
  if (nameLength(name) > kMaxNameLength) {
    std::size_t end = 0;
    for (std::size_t n = 0; n < kMaxNameLength; ++n) nextCodePoint(name, end);
    name = normalised(name.substr(0, end));  // a cut after a space leaves it at the end
  }
  return name;
}

}  // namespace dh::format

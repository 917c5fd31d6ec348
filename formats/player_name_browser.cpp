// The written form of player names in the browser build (player_name.hpp),
// which has no ICU library of its own: the browser's JavaScript engine carries ICU, and its
// normalisation (String.prototype.normalize) and Unicode properties (\p{...} in regular
// expressions) answer the same questions the desktop build asks ICU.
#include <emscripten.h>

#include <cstdlib>

#include "formats/player_name.hpp"
#include "formats/protocol.hpp"
#include "formats/utf8.hpp"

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
EM_JS(int, durnholtCombiningMark, (int c), {
  return new RegExp(String.fromCharCode(92) + 'p{M}', 'u').test(String.fromCodePoint(c)) ? 1 : 0;
});
EM_JS(char*, durnholtCompatibilityForm, (const char* text), {
  return allocateUTF8(UTF8ToString(text).normalize('NFKC'));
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
  if (const auto c = decodeUtf8(text, i)) return static_cast<long>(*c);
  ++i;
  return -1;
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

// Without the combining marks at its start (and the space they may leave there).
std::string withoutLeadingMarks(const std::string& name) {
  std::size_t start = 0;
  for (std::size_t next = 0; next < name.size(); start = next) {
    const long c = nextCodePoint(name, next);
    if (c < 0 || !isCombiningMark(static_cast<char32_t>(c))) break;
  }
  return start == 0 ? name : normalised(name.substr(start));
}

}  // namespace

bool isCombiningMark(char32_t c) {
  return c <= 0x10FFFF && durnholtCombiningMark(static_cast<int>(c)) != 0;
}

bool startsWithCombiningMark(std::string_view name) {
  if (name.empty() || !wellFormed(name)) return false;
  std::size_t i = 0;
  return isCombiningMark(static_cast<char32_t>(nextCodePoint(name, i)));
}

std::string compatibilityForm(std::string_view name) {
  if (!wellFormed(name)) return std::string(name);
  char* out = durnholtCompatibilityForm(std::string(name).c_str());
  std::string result = out ? out : "";
  std::free(out);
  return result;
}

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
  std::string name = withoutLeadingMarks(normalised(kept));
  if (nameLength(name) > kMaxNameLength) {
    std::size_t end = 0;
    for (std::size_t n = 0; n < kMaxNameLength; ++n) nextCodePoint(name, end);
    name = normalised(name.substr(0, end));  // a cut after a space leaves it at the end
  }
  return name;
}

}  // namespace dh::format

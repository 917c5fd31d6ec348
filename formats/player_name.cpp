/*
 * Brings UTF-8 names to one written form and classifies their characters with ICU. Text is checked
 * for well-formed UTF-8, converted to UTF-16, normalised there and converted back. The functions
 * that return a name hand malformed text back unchanged, except cleanName, which drops the bad
 * bytes and keeps the rest. Nothing is stored between calls.
 */
#include "formats/player_name.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "formats/protocol.hpp"

namespace dh::format {
namespace {

// The text in normal form C with its white space trimmed and collapsed; the input is well-formed.
icu::UnicodeString normalised(const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  icu::UnicodeString composed = U_SUCCESS(status) ? nfc->normalize(text, status) : text;
  // If ICU fails, the text goes on uncomposed, but its white space is still trimmed and collapsed.
  if (U_FAILURE(status)) composed = text;
  icu::UnicodeString out;
  bool pendingSpace = false;
  for (int32_t i = 0; i < composed.length(); i = composed.moveIndex32(i, 1)) {
    const UChar32 c = composed.char32At(i);
    if (u_isUWhiteSpace(c)) {
      // A space is only noted here and written before the next visible character, so leading and
      // trailing runs vanish: "  a \t b " becomes "a b".
      pendingSpace = !out.isEmpty();
      continue;
    }
    if (pendingSpace) out.append(static_cast<UChar>(' '));
    pendingSpace = false;
    out.append(c);
  }
  return out;
}

// False at the end of the text, which stops the loop in withoutLeadingMarks when a name holds
// nothing but marks.
bool markAt(const icu::UnicodeString& text, int32_t i) {
  return i < text.length() && isCombiningMark(static_cast<char32_t>(text.char32At(i)));
}

// Without the combining marks at its start (and the space they may leave there).
icu::UnicodeString withoutLeadingMarks(icu::UnicodeString name) {
  int32_t start = 0;
  while (markAt(name, start)) start = name.moveIndex32(start, 1);
  if (start == 0) return name;
  name.remove(0, start);
  return normalised(name);
}

icu::UnicodeString fromUtf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string utf8Of(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

bool wellFormed(std::string_view text) {
  for (int32_t i = 0; i < static_cast<int32_t>(text.size());) {
    UChar32 c;
    U8_NEXT(text.data(), i, static_cast<int32_t>(text.size()), c);
    if (c < 0) return false;
  }
  return true;
}

}  // namespace

bool forbiddenInName(char32_t c) {
  const auto code = static_cast<UChar32>(c);
  if (protocol::separatorOrQuote(c)) return true;
  switch (u_charType(code)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    // Which code points count as unassigned depends on the Unicode version of the linked ICU.
    case U_UNASSIGNED:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE:
      return true;
    default:
      break;
  }
  // line and paragraph separators are white space; everything else invisible is refused
  return !u_isUWhiteSpace(code) && u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

bool isCombiningMark(char32_t c) {
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0;
}

bool startsWithCombiningMark(std::string_view name) {
  if (name.empty() || !wellFormed(name)) return false;
  return markAt(fromUtf8(name), 0);
}

std::string compatibilityForm(std::string_view name) {
  if (!wellFormed(name)) return std::string(name);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
  if (U_FAILURE(status)) return std::string(name);
  const icu::UnicodeString folded = nfkc->normalize(fromUtf8(name), status);
  return U_SUCCESS(status) ? utf8Of(folded) : std::string(name);
}

std::string normalisedName(std::string_view name) {
  if (!wellFormed(name)) return std::string(name);
  return utf8Of(normalised(fromUtf8(name)));
}

std::size_t nameLength(std::string_view name) {
  std::size_t count = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(name.size()); ++count) {
    UChar32 c;
    // Moves `i` on even over malformed bytes, so the loop ends; the value in `c` is not needed.
    U8_NEXT(name.data(), i, static_cast<int32_t>(name.size()), c);
  }
  return count;
}

std::string cleanName(std::string_view typed) {
  // Filtering comes before normalising, because a dropped character may have kept two others
  // apart: "e", a zero-width space and a combining acute accent end up as the single character
  // "é", which counts once towards the limit.
  icu::UnicodeString kept;
  for (int32_t i = 0; i < static_cast<int32_t>(typed.size());) {
    UChar32 c;
    U8_NEXT(typed.data(), i, static_cast<int32_t>(typed.size()), c);
    // white space (a tab, a line break) stays to become one space; the rest forbidden goes
    if (c >= 0 && (u_isUWhiteSpace(c) || !forbiddenInName(static_cast<char32_t>(c)))) kept.append(c);
  }
  icu::UnicodeString name = withoutLeadingMarks(normalised(kept));
  if (name.countChar32() > static_cast<int32_t>(kMaxNameLength)) {
    // The limit is in code points but truncate takes UTF-16 units, so moveIndex32 converts: 24
    // characters outside the basic plane end at unit 48, and no surrogate pair is split.
    name.truncate(name.moveIndex32(0, static_cast<int32_t>(kMaxNameLength)));
    name = normalised(name);  // a cut after a space leaves it at the end
  }
  return utf8Of(name);
}

}  // namespace dh::format

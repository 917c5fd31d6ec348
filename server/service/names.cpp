#include "server/service/names.hpp"

#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include <cstdint>
#include <memory>

#include "formats/player_name.hpp"
#include "formats/protocol.hpp"
#include "formats/utf8.hpp"

namespace dh::server {
namespace {

// Kept as one constant so the text names the limit it checks.
constexpr std::string_view kTooLong = "the name is longer than 24 characters";
static_assert(format::kMaxNameLength == 24);
constexpr std::string_view kSeparatorOrQuote = "the name holds one of , / ' \"";
static_assert(protocol::kSeparatorsAndQuotes == ",/'\"");

char32_t toSmall(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;  // Latin-1 capitals
  if (c == 0x178) return 0xFF;
  if (c == 0x130) return 'i';
  // Latin Extended-A: pairs of capital and small letter, in two runs with different parity.
  if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
    return (c % 2 == 0) ? c + 1 : c;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek capitals
  if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic capitals
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

}  // namespace

std::optional<std::string_view> nameFault(std::string_view name) {
  for (std::size_t pos = 0; pos < name.size();) {
    const auto c = format::decodeUtf8(name, pos);
    if (!c) return "the name is not UTF-8 text";
    if (*c < 0x20 || (*c >= 0x7F && *c < 0xA0)) return "the name holds a control character";
    if (protocol::separatorOrQuote(*c)) return kSeparatorOrQuote;
    if (format::forbiddenInName(*c)) return "the name holds an invisible or unknown character";
  }
  const std::string stored = storedName(name);
  if (format::nameLength(stored) > format::kMaxNameLength) return kTooLong;
  if (format::startsWithCombiningMark(stored)) return "the name starts with a combining mark";
  return std::nullopt;
}

std::string storedName(std::string_view name) {
  return format::normalisedName(name);
}

std::string nameSkeleton(std::string_view name) {
  UErrorCode status = U_ZERO_ERROR;
  // one checker per thread: opening one costs more than a skeleton
  thread_local const std::unique_ptr<USpoofChecker, decltype(&uspoof_close)> checker(uspoof_open(&status),
                                                                                     &uspoof_close);
  // Compared in its compatibility form: full-width letters, ligatures and the other
  // compatibility characters are their plain letters, which the skeleton alone leaves apart.
  const std::string plain = format::compatibilityForm(name);
  const icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(plain.data(), static_cast<int32_t>(plain.size())));
  // The skeleton of the name as written (a capital I looks like a small L, which folding first
  // would hide), then folded: the names that differ only by case are the name key's to tell.
  icu::UnicodeString skeleton;
  status = U_ZERO_ERROR;
  if (checker) uspoof_getSkeletonUnicodeString(checker.get(), 0, text, skeleton, &status);
  if (!checker || U_FAILURE(status)) skeleton = text;
  std::string out;
  skeleton.foldCase().toUTF8String(out);
  return out;
}

std::string nameKey(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (std::size_t pos = 0; pos < name.size();) {
    const std::size_t start = pos;
    const auto c = format::decodeUtf8(name, pos);
    if (!c) {  // not a name the service stores; fold byte by byte so searches still work
      key += name[start];
      pos = start + 1;
      continue;
    }
    format::appendUtf8(key, toSmall(*c));
  }
  return key;
}

}  // namespace dh::server

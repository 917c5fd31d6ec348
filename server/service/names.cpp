#include "server/service/names.hpp"

#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include <cstdint>
#include <memory>

#include "formats/player_name.hpp"
#include "formats/protocol.hpp"

namespace dh::server {
namespace {

// Kept as one constant so the text names the limit it checks.
constexpr std::string_view kTooLong = "the name is longer than 24 characters";
static_assert(format::kMaxNameLength == 24);
constexpr std::string_view kSeparatorOrQuote = "the name holds one of , / ' \"";
static_assert(protocol::kSeparatorsAndQuotes == ",/'\"");

// Decodes one UTF-8 code point at `pos`, advancing it; nullopt on a malformed or overlong
// sequence, a surrogate or a value above U+10FFFF.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  int length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (pos + length > text.size()) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return std::nullopt;
  pos += length;
  return value;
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
    const auto c = decodeUtf8(name, pos);
    if (!c) return "the name is not UTF-8 text";
    if (*c < 0x20 || (*c >= 0x7F && *c < 0xA0)) return "the name holds a control character";
    if (protocol::separatorOrQuote(*c)) return kSeparatorOrQuote;
    if (format::forbiddenInName(*c)) return "the name holds an invisible or unknown character";
  }
  if (format::nameLength(storedName(name)) > format::kMaxNameLength) return kTooLong;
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
  const icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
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
    const auto c = decodeUtf8(name, pos);
    if (!c) {  // not a name the service stores; fold byte by byte so searches still work
      key += name[start];
      pos = start + 1;
      continue;
    }
    appendUtf8(key, toSmall(*c));
  }
  return key;
}

}  // namespace dh::server

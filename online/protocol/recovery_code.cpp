#include "online/protocol/recovery_code.hpp"

#include "formats/protocol.hpp"

namespace dh::online {
namespace {

// Crockford's base 32 and, beyond 31, the five extra symbols of its check.
constexpr std::string_view kSymbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ*~$=U";
constexpr int kBase = 32, kCheckModulus = 37, kDataSymbols = 11, kGroup = 4;
static_assert(kSymbols.size() == kCheckModulus);
// Eleven symbols of five bits hold every identity.
static_assert(protocol::kLargestIdentity < (std::int64_t{1} << (5 * kDataSymbols)));

// The value of one typed symbol (a check symbol may be any of the 37); -1 for none.
int valueOf(char c, bool check) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c == 'O') c = '0';
  if (c == 'I' || c == 'L') c = '1';
  const auto at = kSymbols.find(c);
  const int limit = check ? kCheckModulus : kBase;
  return at != std::string_view::npos && static_cast<int>(at) < limit ? static_cast<int>(at) : -1;
}

// The typed code without its dashes and spaces.
std::string symbolsOf(std::string_view typed) {
  std::string out;
  for (const char c : typed)
    if (c != '-' && c != ' ') out += c;
  return out;
}

}  // namespace

std::string recoveryCode(std::int64_t identity) {
  std::string symbols(kDataSymbols + 1, '0');
  symbols[kDataSymbols] = kSymbols[static_cast<std::size_t>(identity % kCheckModulus)];
  for (int i = kDataSymbols - 1; i >= 0; --i, identity /= kBase)
    symbols[static_cast<std::size_t>(i)] = kSymbols[static_cast<std::size_t>(identity % kBase)];
  std::string grouped;
  for (std::size_t i = 0; i < symbols.size(); ++i)
    grouped += (i > 0 && i % kGroup == 0 ? "-" : "") + symbols.substr(i, 1);
  return grouped;
}

std::optional<std::int64_t> identityOfRecoveryCode(std::string_view typed) {
  const std::string symbols = symbolsOf(typed);
  if (symbols.size() != kDataSymbols + 1) return std::nullopt;
  std::int64_t identity = 0;
  for (int i = 0; i < kDataSymbols; ++i) {
    const int value = valueOf(symbols[static_cast<std::size_t>(i)], false);
    if (value < 0) return std::nullopt;
    identity = identity * kBase + value;
  }
  if (identity < 1 || identity > protocol::kLargestIdentity) return std::nullopt;
  if (valueOf(symbols.back(), true) != identity % kCheckModulus) return std::nullopt;
  return identity;
}

}  // namespace dh::online

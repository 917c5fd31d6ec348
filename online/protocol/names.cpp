/*
 * Filters typed names, and turns a profile number into a whole identity or nullopt.
 */
#include "online/protocol/names.hpp"

#include <cmath>

#include "formats/player_name.hpp"
#include "formats/protocol.hpp"

namespace dh::online {

std::string stripName(std::string_view typed) {
  std::string out;
  out.reserve(typed.size());
  for (char c : typed) {
    if (protocol::separatorOrQuote(static_cast<unsigned char>(c))) continue;
    out += c;
  }
  return out;
}

std::string cleanTypedName(std::string_view typed) {
  return format::cleanName(stripName(typed));
}

std::optional<std::int64_t> identityOf(double profileValue) {
  // The range is tested before the cast below, since converting an out-of-range double to an
  // integer is undefined.
  if (!std::isfinite(profileValue) || profileValue < 1 ||
      profileValue > static_cast<double>(protocol::kLargestIdentity) ||
      std::floor(profileValue) != profileValue)
    return std::nullopt;
  return static_cast<std::int64_t>(profileValue);
}

std::string maskedIdentity(std::int64_t userId) {
  const std::string digits = std::to_string(userId);
  // Short numbers are hidden entirely, as three digits would reveal them: 123 gives "***", 12345
  // gives "***345".
  if (digits.size() <= 3) return "***";
  return "***" + digits.substr(digits.size() - 3);
}

}  // namespace dh::online

#include "shell/shared_functions.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "formats/split.hpp"

namespace dh {

std::string numberText(double value) {
  // Every whole number a double holds exactly (to 2^53) prints whole, never as 1e+15.
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) <= 9007199254740992.0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14g", value);
  return buf;
}

std::string comma_value(std::string_view text) {
  // Only the leading run of digits (after an optional minus sign) is grouped; whatever
  // follows it, a fraction for instance, is left as it is.
  const size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
  size_t end = start;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  std::string out(text.substr(0, start));
  const size_t digits = end - start;
  for (size_t i = 0; i < digits; ++i) {
    if (i > 0 && (digits - i) % 3 == 0) out += ',';
    out += text[start + i];
  }
  out += text.substr(end);
  return out;
}

std::string comma_value(double value) {
  return comma_value(numberText(value));
}

std::vector<std::string> splitit(std::string_view text, std::string_view separator) {
  if (separator.size() != 1) {
    // Not a separator the game uses: the text stays whole.
    std::vector<std::string> whole;
    if (!text.empty()) whole.emplace_back(text);
    return whole;
  }
  return format::splitit(text, separator.front());
}

}  // namespace dh

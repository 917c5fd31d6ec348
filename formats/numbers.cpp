#include "formats/numbers.hpp"

#include <fast_float/fast_float.h>
#include <fmt/compile.h>

#include <charconv>
#include <cmath>

// Both builds read and write numbers with the same two header-only libraries, fast_float
// (correctly rounded reading) and {fmt} (shortest round-trip writing), because the browser
// build's C++ library has no floating-point from_chars or to_chars: the texts are the same to
// the byte in the game, the browser and the service.
namespace dh::format {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The ends of a plain decimal: a digit first (after an optional "-") and a digit last. The
// reader takes the rest of the shape (digits, at most one ".") and would otherwise also take
// ".5", "5.", "inf" and "nan".
bool hasPlainEnds(std::string_view text) {
  const std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
  return first < text.size() && isDigit(text[first]) && isDigit(text.back());
}

// A decimal significand and exponent: the value is 0.d1d2d3... times ten to the `point`,
// digits without leading or trailing zeros.
struct Decimal {
  bool negative = false;
  std::string digits;
  int point = 0;
};

// The fewest significant digits that read back as `value` and, among those, the nearest to it:
// {fmt}'s shortest form ("83.45", "1e-07", "1.2345e+21"), taken apart into digits and point.
// That form is 23 characters at the most ("2.2250738585072014e-308": 17 digits, a point and the
// exponent), so it is written straight into the buffer.
Decimal shortestDecimal(double value) {
  char text[32];
  const char* end = fmt::format_to(text, FMT_COMPILE("{}"), std::fabs(value));
  Decimal d;
  d.negative = std::signbit(value);
  const char* c = text;
  int wholeDigits = 0;
  for (bool afterPoint = false; c != end && *c != 'e'; ++c) {
    if (*c == '.') {
      afterPoint = true;
    } else {
      d.digits += *c;
      wholeDigits += afterPoint ? 0 : 1;
    }
  }
  int exponent = 0;
  if (c != end) std::from_chars(c + (c[1] == '+' ? 2 : 1), end, exponent);  // "e+21" or "e-07"
  d.point = wholeDigits + exponent;
  const std::size_t leadingZeros = d.digits.find_first_not_of('0');
  d.digits.erase(0, leadingZeros);  // "0.000123" gives "000123"
  d.point -= static_cast<int>(leadingZeros);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  return d;
}

// 0.d1d2... times ten to the `point`, written out in plain decimal. When the shortest digits
// end before the point the value is a whole number, and it is written exactly (2^60 is
// "1152921504606846976", not "1152921504606847000"), as the standard conversions do.
std::string plainText(const Decimal& d, double value) {
  const int n = static_cast<int>(d.digits.size());
  if (d.point >= n) return fmt::format(FMT_COMPILE("{:.0f}"), value);
  std::string text = d.negative ? "-" : "";
  if (d.point <= 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-d.point), '0');
    text += d.digits;
  } else {
    text += d.digits.substr(0, static_cast<std::size_t>(d.point));
    text += '.';
    text += d.digits.substr(static_cast<std::size_t>(d.point));
  }
  return text;
}

}  // namespace

std::string formatNumber(double value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0) return "0";  // also turns -0 into "0"
  return plainText(shortestDecimal(value), value);
}

std::optional<double> parseDecimal(std::string_view text) {
  if (text.size() > 64 || !hasPlainEnds(text)) return std::nullopt;
  // Plain decimals only: no exponent, so at most 64 characters stay far inside the range.
  double value = 0;
  const char* end = text.data() + text.size();
  const auto read = fast_float::from_chars(text.data(), end, value, fast_float::chars_format::fixed);
  if (read.ec != std::errc() || read.ptr != end) return std::nullopt;
  return value;
}

std::optional<std::int64_t> parseWhole(std::string_view text) {
  // std::from_chars takes an optional "-" and digits only: no "+", spaces or other bases.
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto read = std::from_chars(text.data(), end, value);
  if (read.ec != std::errc() || read.ptr != end) return std::nullopt;
  return value;
}

std::string formatHundredths(std::int64_t hundredths) {
  const bool negative = hundredths < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(hundredths) : static_cast<std::uint64_t>(hundredths);
  return fmt::format(FMT_COMPILE("{}{}.{:02}"), negative ? "-" : "", magnitude / 100, magnitude % 100);
}

}  // namespace dh::format

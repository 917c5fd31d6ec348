#include "tests/formats/printf_numbers.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace dh::format::printf_numbers {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Checks the plain decimal shape; reports where the fraction starts (npos when there is none).
bool hasDecimalShape(std::string_view text, bool allowFraction) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  const std::size_t intStart = i;
  while (i < text.size() && isDigit(text[i])) ++i;
  if (i == intStart) return false;
  if (i == text.size()) return true;
  if (!allowFraction || text[i] != '.') return false;
  ++i;
  const std::size_t fracStart = i;
  while (i < text.size() && isDigit(text[i])) ++i;
  return i > fracStart && i == text.size();
}

// A plain decimal of at most 15 digits, read without strtod: its digits make a whole number
// below 2^53 and its fraction at most 15 places, both exact doubles, so one division by a power
// of ten (exact up to 10^22) is correctly rounded, the very value strtod gives. nullopt for any
// other text (a longer one, or not a plain decimal), which the caller reads the slow way.
std::optional<double> quickDecimal(std::string_view text) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  constexpr int kMostDigits = 15;
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  std::uint64_t whole = 0;
  int digits = 0, places = 0;
  const std::size_t intStart = i;
  for (; i < text.size() && isDigit(text[i]); ++i, ++digits) whole = whole * 10 + (text[i] - '0');
  if (i == intStart) return std::nullopt;
  if (i < text.size()) {
    if (text[i] != '.') return std::nullopt;
    const std::size_t fracStart = ++i;
    for (; i < text.size() && isDigit(text[i]); ++i, ++digits, ++places) whole = whole * 10 + (text[i] - '0');
    if (i == fracStart || i != text.size()) return std::nullopt;
  }
  if (digits > kMostDigits) return std::nullopt;
  const double magnitude = static_cast<double>(whole) / kPowersOfTen[places];
  return negative ? -magnitude : magnitude;
}

// The decimal conversions are written on the C library's correctly rounded printf and strtod
// rather than the floating-point std::to_chars and std::from_chars, which the browser build's
// C++ library lacks: both builds must write and read exactly the same texts.

// A decimal significand and exponent: the value is 0.d1d2d3... times ten to the `point`,
// digits without leading or trailing zeros.
struct Decimal {
  bool negative = false;
  std::string digits;
  int point = 0;
};

double readBack(bool negative, std::uint64_t significand, int exponent) {
  char text[48];
  std::snprintf(text, sizeof text, "%s%llue%d", negative ? "-" : "",
                static_cast<unsigned long long>(significand), exponent);
  return std::strtod(text, nullptr);
}

// The fewest significant digits that read back as `value`; among those, the nearest to it.
// printf's correctly rounded %.*e gives the nearest candidate of each length; at a power of two
// the gaps above and below differ, so its neighbours in the last place are tried too.
Decimal shortestDecimal(double value) {
  Decimal d;
  d.negative = std::signbit(value);
  for (int precision = 1; precision <= 17; ++precision) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", precision - 1, std::fabs(value));
    std::uint64_t significand = 0;
    const char* c = text;
    for (; *c != 'e'; ++c)
      if (*c != '.') significand = significand * 10 + static_cast<std::uint64_t>(*c - '0');
    const int exponent = std::atoi(c + 1) - (precision - 1);
    const std::uint64_t candidates[] = {significand, significand - 1, significand + 1};
    for (const std::uint64_t candidate : candidates) {
      if (candidate == 0 || readBack(d.negative, candidate, exponent) != value) continue;
      d.digits = std::to_string(candidate);
      d.point = exponent + static_cast<int>(d.digits.size());
      while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
      return d;
    }
  }
  return d;  // not reached: 17 digits always read back
}

// 0.d1d2... times ten to the `point`, written out in plain decimal. When the shortest digits
// end before the point the value is a whole number, and it is written exactly (2^60 is
// "1152921504606846976", not "1152921504606847000"), as the standard conversions do.
std::string plainText(const Decimal& d, double value) {
  const int n = static_cast<int>(d.digits.size());
  if (d.point >= n) {
    std::string text(static_cast<std::size_t>(d.point) + 2, '\0');
    const int written = std::snprintf(text.data(), text.size(), "%.0f", value);
    text.resize(static_cast<std::size_t>(written));
    return text;
  }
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
  if (text.size() > 64) return std::nullopt;
  if (const auto quick = quickDecimal(text)) return quick;
  if (!hasDecimalShape(text, true)) return std::nullopt;
  // The shape check leaves strtod nothing of its own to read (no spaces, signs, exponents,
  // hexadecimal or words), so it reads the plain decimal, correctly rounded.
  char copy[72];
  text.copy(copy, text.size());
  copy[text.size()] = '\0';
  const double value = std::strtod(copy, nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::string formatHundredths(std::int64_t hundredths) {
  const bool negative = hundredths < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(hundredths) : static_cast<std::uint64_t>(hundredths);
  std::string text = negative ? "-" : "";
  text += std::to_string(magnitude / 100);
  text += '.';
  const auto cents = magnitude % 100;
  text += static_cast<char>('0' + cents / 10);
  text += static_cast<char>('0' + cents % 10);
  return text;
}

}  // namespace dh::format::printf_numbers

/*
 * Converts numbers to text and strict decimal text back to numbers, with no exponents. Both
 * parsers first test the text with hasDecimalShape, then require from_chars to consume all of it,
 * so partly numeric text gives nullopt. No state is kept between calls.
 */
#include "online/format/numbers.hpp"

#include <charconv>
#include <cmath>

namespace dh::format {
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

}  // namespace

std::string formatNumber(double value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0) return "0";  // also turns -0 into "0"
  // Fixed notation of the tiniest doubles takes well over 300 characters, so 400 leaves room for
  // every finite value.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (result.ec != std::errc()) return "0";
  return std::string(buffer, result.ptr);
}

std::optional<double> parseDecimal(std::string_view text) {
  // The shape test comes first because from_chars alone would accept "inf", ".5" or "5.".
  if (text.size() > 64 || !hasDecimalShape(text, true)) return std::nullopt;
  double value = 0;
  const auto result =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<std::int64_t> parseWhole(std::string_view text) {
  if (!hasDecimalShape(text, false)) return std::nullopt;
  std::int64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // A value beyond 64 bits has a valid shape but fails here with an error code.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// The sign is written separately, so it survives a zero whole part: -5 gives "-0.05".
std::string formatHundredths(std::int64_t hundredths) {
  const bool negative = hundredths < 0;
  // Negating as unsigned avoids overflow for the smallest int64 value.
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

}  // namespace dh::format

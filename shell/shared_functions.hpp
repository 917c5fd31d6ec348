#pragma once
// The small helpers every scene uses: thousands separators for coin amounts and the split
// rule of the comma-separated profile values.
#include <string>
#include <string_view>
#include <vector>

namespace dh {

// A number as the game writes it: whole numbers without a fraction, others with up to
// 14 significant digits.
std::string numberText(double value);

// The same number with a comma before every group of three digits of its leading run of
// digits; a sign stays in front and a fraction is left alone ("1234567" -> "1,234,567").
std::string comma_value(std::string_view text);
std::string comma_value(double value);

// Splits at each separator (one character; the game always passes ","). An empty piece at the
// very start is dropped, two separators in a row give an empty piece, a trailing separator adds
// none, an empty text gives no pieces. The same rule reads the race service's replies, so both
// use the one in the online formats.
std::vector<std::string> splitit(std::string_view text, std::string_view separator);

}  // namespace dh

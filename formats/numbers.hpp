#pragma once
// Numbers as the online mode writes them: shortest plain decimal form, whole numbers without a
// decimal point, never an exponent.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dh::format {

// Shortest plain decimal text that reads back as `value` (10, 57, 83.45, -0.01). Values that
// are not finite are written as "0": the protocol has no word for them.
std::string formatNumber(double value);

// A plain decimal: an optional "-", one or more digits, optionally "." and one or more digits.
// No "+", no spaces, no exponent, no "inf" or "nan".
std::optional<double> parseDecimal(std::string_view text);

// A whole number in plain decimal: an optional "-" and one or more digits, within int64.
std::optional<std::int64_t> parseWhole(std::string_view text);

// Hundredths as text with two decimals ("8345" hundredths gives "83.45", 5 gives "0.05").
std::string formatHundredths(std::int64_t hundredths);

}  // namespace dh::format

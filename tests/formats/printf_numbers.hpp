#pragma once
// The number texts as the game wrote them on the C library's printf and strtod, before it took
// fast_float and {fmt}: kept beside the tests so the texts of today are held to the old ones
// byte for byte (recordings, lists and forms are stored and compared as text).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dh::format::printf_numbers {

std::string formatNumber(double value);
std::optional<double> parseDecimal(std::string_view text);
std::string formatHundredths(std::int64_t hundredths);

}  // namespace dh::format::printf_numbers

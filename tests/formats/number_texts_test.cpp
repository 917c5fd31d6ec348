// The texts of numbers the game writes and reads: recordings, race times, coin amounts. The
// browser build runs these same tables under node, so both builds write the same texts.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "formats/numbers.hpp"

namespace dh::format {
namespace {

TEST(NumberTexts, ShortestPlainDecimalOfEachKindOfValue) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      // race times and recorded positions
      {83.45, "83.45"},
      {100.29, "100.29"},
      {0.95, "0.95"},
      {3.3 * 20, "66"},
      {3.3 * 7, "23.099999999999998"},
      {1234.5678, "1234.5678"},
      {-1234.5678, "-1234.5678"},
      {1999.9999999999998, "1999.9999999999998"},
      // sums that are not their decimal
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3, "0.3333333333333333"},
      {2.0 / 3, "0.6666666666666666"},
      // small magnitudes: leading zeros, never an exponent
      {0.000123, "0.000123"},
      {9.5367431640625e-07, "0.00000095367431640625"},
      {-1e-7, "-0.0000001"},
      // whole numbers, about 2^53 and beyond: trailing zeros, no point
      {9007199254740994.0, "9007199254740994"},
      {9007199254740993.0, "9007199254740992"},
      {1e16, "10000000000000000"},
      {1e21, "1000000000000000000000"},
      {123456789012.0, "123456789012"},
      // powers of two, where the gaps above and below a value differ
      {std::ldexp(1.0, -20), "0.00000095367431640625"},
      {std::ldexp(1.0, 60), "1152921504606846976"},
      {std::ldexp(1.0, -1022), nullptr},
      // the ends of the range
      {5e-324, nullptr},
      {1.7976931348623157e308, nullptr},
      // what the protocol has no word for
      {-0.0, "0"},
      {INFINITY, "0"},
      {NAN, "0"},
  };
  for (const Case& c : cases) {
    const std::string text = formatNumber(c.value);
    if (c.text) {
      EXPECT_EQ(text, c.text) << c.value;
    }
    if (std::isfinite(c.value) && text.size() <= 64) {
      EXPECT_EQ(parseDecimal(text), c.value == 0 ? 0.0 : c.value) << text;
    }
  }
  EXPECT_EQ(formatNumber(std::ldexp(1.0, -1022)), "0." + std::string(307, '0') + "22250738585072014");
  EXPECT_EQ(formatNumber(5e-324), "0." + std::string(323, '0') + "5");
  EXPECT_EQ(formatNumber(1e23), "99999999999999991611392");  // whole numbers exactly
  EXPECT_EQ(formatNumber(1.7976931348623157e308).substr(0, 18), "179769313486231570");
  EXPECT_EQ(formatNumber(1.7976931348623157e308).size(), 309u);
}

TEST(NumberTexts, DecimalsReadAsTheNearestDouble) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"83.45", 83.45},
      {"0.30000000000000004", 0.1 + 0.2},
      {"0.3", 0.3},
      {"-0", -0.0},
      {"000012.0600", 12.06},
      // halfway between two doubles: the even one
      {"9007199254740993", 9007199254740992.0},
      {"9007199254740995", 9007199254740996.0},
      // just above halfway: up
      {"9007199254740993.000000000000001", 9007199254740994.0},
      {"0."
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000005",
       0},  // too long: refused below
  };
  for (const Case& c : cases) {
    if (std::strlen(c.text) > 64) {
      EXPECT_FALSE(parseDecimal(c.text).has_value());
      continue;
    }
    const auto value = parseDecimal(c.text);
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_EQ(*value, c.value) << c.text;
    EXPECT_EQ(std::signbit(*value), std::signbit(c.value)) << c.text;
  }
  EXPECT_FALSE(parseDecimal("1" + std::string(400, '0')).has_value());  // too long
}

// Short decimals are read without strtod; every one must be the very double strtod reads
// (correctly rounded), at every length up to and past the 15 digits of the quick reading.
TEST(NumberTexts, ShortDecimalsReadAsStrtodReadsThem) {
  std::mt19937_64 random(20261224);
  for (int i = 0; i < 200000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 18);
    std::string text = random() % 2 ? "-" : "";
    const int point = static_cast<int>(random() % static_cast<std::uint64_t>(digits + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == point && d > 0) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    const auto value = parseDecimal(text);
    ASSERT_TRUE(value.has_value()) << text;
    const double expected = std::strtod(text.c_str(), nullptr);
    ASSERT_EQ(*value, expected) << text;
    ASSERT_EQ(std::signbit(*value), std::signbit(expected)) << text;
  }
  for (const char* bad : {"", "-", ".5", "5.", "1.2.3", "1e5", "+1", " 1", "1 ", "0x1", "1,5", "--1", "-.1"})
    EXPECT_FALSE(parseDecimal(bad).has_value()) << bad;
}

// Values of the kinds a race writes: hundredths, positions with many digits, random bits.
std::vector<double> sampleValues() {
  std::mt19937_64 random(20260101);
  std::vector<double> values;
  for (int i = 0; i < 20000; ++i) values.push_back(static_cast<double>(random() % 100000) / 100.0);
  std::uniform_real_distribution<double> position(-50, 2050);
  for (int i = 0; i < 20000; ++i) values.push_back(position(random));
  for (int i = 0; i < 20000; ++i) {
    double v;
    const std::uint64_t bits = random();
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v) && std::fabs(v) < 1e30 && std::fabs(v) > 1e-30) values.push_back(v);
  }
  for (int e = -60; e <= 80; ++e) values.push_back(std::ldexp(1.0, e));
  return values;
}

TEST(NumberTexts, EveryWrittenNumberReadsBackExactly) {
  for (const double v : sampleValues()) {
    const std::string text = formatNumber(v);
    ASSERT_EQ(parseDecimal(text.size() <= 64 ? text : "x"),
              text.size() <= 64 ? std::optional<double>(v) : std::nullopt)
        << text;
  }
}

#if defined(__cpp_lib_to_chars)
// Where the C++ library has the floating-point conversions, ours give exactly their texts.
TEST(NumberTexts, TheSameTextsAsTheStandardConversions) {
  for (const double v : sampleValues()) {
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed).ptr;
    const std::string expected(buffer, end);
    ASSERT_EQ(formatNumber(v), expected) << v;
    if (expected.size() <= 64) {
      double read = 0;
      std::from_chars(expected.data(), expected.data() + expected.size(), read, std::chars_format::fixed);
      ASSERT_EQ(parseDecimal(expected), read) << expected;
    }
  }
}
#endif

}  // namespace
}  // namespace dh::format

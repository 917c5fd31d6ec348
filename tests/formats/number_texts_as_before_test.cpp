// The texts of numbers are stored and compared as text (recordings, race lists, forms): the
// writing and reading of today give the very texts and values the printf and strtod versions
// gave, on the values each format carries and on random values of every range.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "formats/numbers.hpp"
#include "formats/recording.hpp"
#include "tests/formats/printf_numbers.hpp"

namespace dh::format {
namespace {

void expectWrittenAsBefore(double value) {
  ASSERT_EQ(formatNumber(value), printf_numbers::formatNumber(value)) << std::hexfloat << value;
  const std::int64_t hundredths = cutToHundredths(value);
  ASSERT_EQ(formatHundredths(hundredths), printf_numbers::formatHundredths(hundredths)) << hundredths;
}

void expectReadAsBefore(const std::string& text) {
  const auto now = parseDecimal(text);
  const auto before = printf_numbers::parseDecimal(text);
  ASSERT_EQ(now, before) << '"' << text << '"';
  if (now) {
    ASSERT_EQ(std::signbit(*now), std::signbit(*before)) << text;
  }
}

TEST(NumberTextsAsBefore, EachFormatsTrickyValuesWriteAsBefore) {
  const float engineHeading = -90.000005f;  // the physics keeps headings in single precision
  const double values[] = {
      // zero and the signs
      0.0, -0.0, 1e-300 * 1e-300, -1e-300 * 1e-300,
      // rounding at the hundredths the recordings cut to
      0.005, -0.005, 0.015, 1.005, 2.675, 1.115, -0.01, 0.994999999, 0.995, 99.995,
      // sums that are not their decimal, and small magnitudes without an exponent
      0.1 + 0.2, 1.0 / 3, 2.0 / 3, 1e-7, -1e-7, 1e-4, 9.999e-5, 0.000123, 1e-15,
      // lap and race times as written (rounded to hundredths), and sums of them
      83.45, 100.29, 59.99, 0.95, std::round(23.456 * 100) / 100, 3.3 * 7, 3.3 * 20, 83.45 + 100.29 + 59.99,
      // coordinates on and around the tracks, in double and single precision
      1234.5678, -1234.5678, -50.25, 2049.99, 1999.9999999999998, static_cast<float>(1234.56),
      static_cast<float>(-0.1),
      // headings as the recordings keep them
      engineHeading, std::round(engineHeading * 1000.0) / 1000, 359.99, 270, -3600.5, 7 * 360.0 + 0.01,
      // whole numbers about 2^53 and the huge ones, written exactly
      9007199254740992.0, 9007199254740994.0, 1e15, 1e16, 1e17, 1e21, 1e22, 1e23, 123456789012.0,
      std::ldexp(1.0, 60), 4294967296.0, -4294967296.0, 1e300, DBL_MAX, -DBL_MAX,
      // powers of two, where the gaps above and below differ, and the smallest values
      std::ldexp(1.0, -20), std::ldexp(1.0, -1022), std::ldexp(1.0, 54), std::ldexp(1.0, 1023), 5e-324,
      DBL_MIN, DBL_EPSILON, 1.0 + DBL_EPSILON, 1.0 - DBL_EPSILON / 2,
      // what the protocol has no word for
      INFINITY, -INFINITY, NAN};
  for (const double v : values) expectWrittenAsBefore(v);
}

TEST(NumberTextsAsBefore, RandomValuesOfEveryRangeWriteAsBefore) {
  std::mt19937_64 random(20270103);
  std::uniform_real_distribution<double> position(-60, 2100);
  for (int i = 0; i < 40000; ++i) {
    double bits;
    const std::uint64_t pattern = random();
    std::memcpy(&bits, &pattern, sizeof bits);  // every exponent, subnormals among them
    expectWrittenAsBefore(bits);
    expectWrittenAsBefore(static_cast<double>(random() % 100000000) / 100.0);
    expectWrittenAsBefore(position(random));
    expectWrittenAsBefore(static_cast<float>(position(random)));
    expectWrittenAsBefore(
        std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 140) - 70));
  }
}

TEST(NumberTextsAsBefore, HundredthsWriteAsBefore) {
  const std::int64_t cases[] = {0,
                                1,
                                5,
                                9,
                                10,
                                99,
                                100,
                                101,
                                8345,
                                30000,
                                -1,
                                -5,
                                -99,
                                -100,
                                -101,
                                -8345,
                                100000000,
                                -100000000,
                                10000,
                                -10000,
                                100000000000000000,
                                std::numeric_limits<std::int64_t>::max(),
                                std::numeric_limits<std::int64_t>::min()};
  for (const std::int64_t h : cases) EXPECT_EQ(formatHundredths(h), printf_numbers::formatHundredths(h)) << h;
}

TEST(NumberTextsAsBefore, DecimalsAndRefusalsReadAsBefore) {
  const std::string refused[] = {"",
                                 "-",
                                 ".5",
                                 "5.",
                                 "-.5",
                                 "-5.",
                                 "1.2.3",
                                 "1e5",
                                 "1E5",
                                 "1e-5",
                                 "+1",
                                 " 1",
                                 "1 ",
                                 "0x1",
                                 "1,5",
                                 "--1",
                                 "inf",
                                 "-inf",
                                 "nan",
                                 "NaN",
                                 "infinity",
                                 "1_000",
                                 "1-",
                                 "-1-1",
                                 "..1",
                                 "1..2",
                                 "\xd9\xa1",
                                 std::string("1\0", 2),
                                 std::string("1\0002", 3),
                                 std::string(65, '1'),
                                 "-" + std::string(64, '9')};
  for (const std::string& text : refused) {
    EXPECT_FALSE(parseDecimal(text).has_value()) << '"' << text << '"';
    expectReadAsBefore(text);
  }
  const std::string read[] = {"0",
                              "-0",
                              "00",
                              "-0.0",
                              "000012.0600",
                              "83.45",
                              "-90.01",
                              "0.005",
                              "2.675",
                              std::string(64, '9'),
                              "-" + std::string(63, '9'),
                              "0." + std::string(62, '0'),
                              "9007199254740993",
                              "9007199254740993.000000000000001",
                              "0.30000000000000004"};
  for (const std::string& text : read) expectReadAsBefore(text);

  // random plain decimals of every length the reading takes, with leading and trailing zeros
  std::mt19937_64 random(20270104);
  for (int i = 0; i < 100000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 40);
    std::string text = random() % 2 ? "-" : "";
    const int point = static_cast<int>(random() % static_cast<std::uint64_t>(digits + 1));
    const int zeros = random() % 4 == 0 ? static_cast<int>(random() % 6) : 0;
    text.append(static_cast<std::size_t>(zeros), '0');
    for (int d = 0; d < digits; ++d) {
      if (d == point && d > 0) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    expectReadAsBefore(text);
  }
}

TEST(NumberTextsAsBefore, WholeNumbersReadOnlyInPlainDecimal) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> value;
  };
  const Case cases[] = {{"0", 0},
                        {"-0", 0},
                        {"007", 7},
                        {"4294967296", 4294967296},
                        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
                        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
                        {"9223372036854775808", std::nullopt},
                        {"-9223372036854775809", std::nullopt},
                        {"", std::nullopt},
                        {"-", std::nullopt},
                        {"+1", std::nullopt},
                        {" 1", std::nullopt},
                        {"1 ", std::nullopt},
                        {"--1", std::nullopt},
                        {"1.0", std::nullopt},
                        {"1e3", std::nullopt},
                        {"0x10", std::nullopt},
                        {"12a", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(parseWhole(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace dh::format

#include "shell/shared_functions.hpp"

#include <gtest/gtest.h>

namespace dh {
namespace {

TEST(CommaValue, GroupsTheLeadingDigits) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1234567, "1,234,567"},
      {-1234, "-1,234"},
      {1234.5, "1,234.5"},
      {-999, "-999"},
      {100000, "100,000"},
      {12345678901.0, "12,345,678,901"},
  };
  for (const auto& c : cases) EXPECT_EQ(comma_value(c.value), c.expected) << c.value;
}

TEST(CommaValue, TextInLeavesEverythingAfterTheDigitsAlone) {
  EXPECT_EQ(comma_value("1234.5678"), "1,234.5678");
  EXPECT_EQ(comma_value("12345 coins"), "12,345 coins");
  EXPECT_EQ(comma_value(""), "");
  EXPECT_EQ(comma_value("-"), "-");
}

TEST(Splitit, FollowsTheSplitRule) {
  using V = std::vector<std::string>;
  struct Case {
    const char* text;
    V pieces;
  };
  const Case cases[] = {
      {"7,3,12", V{"7", "3", "12"}},
      {",7,3", V{"7", "3"}},      // only the empty piece at the very start is dropped
      {"5,,6", V{"5", "", "6"}},  // two in a row give an empty piece
      {"5,6,", V{"5", "6"}},      // a trailing separator adds none
      {"", V{}},                  // an empty text gives no pieces
      {"42", V{"42"}},            // no separator: the text itself
      {",,5", V{"", "5"}},        // the second empty piece is not at the start
      {",", V{}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitit(c.text, ","), c.pieces) << '"' << c.text << '"';
}

TEST(NumberText, WholeNumbersHaveNoFraction) {
  EXPECT_EQ(numberText(5), "5");
  EXPECT_EQ(numberText(12.5), "12.5");
  EXPECT_EQ(numberText(-3), "-3");
  EXPECT_EQ(numberText(10000), "10000");
}

}  // namespace
}  // namespace dh

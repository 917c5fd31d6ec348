/*
 * Pins down the text formats in three groups: form bodies written and parsed, numbers written and
 * read as plain decimals, and strings split at a separator. Readers return an empty optional for
 * input they refuse.
 */
#include "formats/form.hpp"

#include <gtest/gtest.h>

#include "formats/numbers.hpp"
#include "formats/split.hpp"

namespace dh::format {
namespace {

TEST(Form, EncodesFieldsInOrderWithEveryReservedByteEscaped) {
  // A space becomes "+", so a real plus must become %2B or it would read back as a space.
  const Form fields{{"userid", "57"}, {"game", "User"}, {"username", "Ann Lee&x=1+2/%"}};
  EXPECT_EQ(formEncode(fields), "userid=57&game=User&username=Ann+Lee%26x%3D1%2B2%2F%25");
  EXPECT_EQ(formEncodeComponent("a+b/c="), "a%2Bb%2Fc%3D");  // Base64 survives the trip
  EXPECT_EQ(formEncodeComponent("\xc3\xa9-._~"), "%C3%A9-._~");
}

TEST(Form, ParsesWhatItEncodes) {
  const Form fields{{"image_file", "QUJD+/=="}, {"name", "O'Neil \"x\" \xe6\x97\xa5"}, {"empty", ""}};
  const auto parsed = parseForm(formEncode(fields));
  ASSERT_TRUE(parsed.has_value());
  // Fatal on a mismatch, because the loop below indexes the parsed fields by the original count.
  ASSERT_EQ(parsed->size(), 3u);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ((*parsed)[i].name, fields[i].name);
    EXPECT_EQ((*parsed)[i].value, fields[i].value);
  }
  // findField returns a pointer, which tells an empty field (points to "") from an absent one
  // (null).
  EXPECT_EQ(*findField(*parsed, "empty"), "");
  EXPECT_EQ(findField(*parsed, "missing"), nullptr);
}

TEST(Form, ReadsLooseButUnambiguousBodies) {
  // Stray "&" adds no field, a name without "=" has an empty value, and only the first "="
  // divides, so c keeps "x=y". A repeated name stays as its own field, hence four.
  const auto parsed = parseForm("&a=1&&b&c=x=y&a=2&");
  ASSERT_TRUE(parsed.has_value());
  ASSERT_EQ(parsed->size(), 4u);
  EXPECT_EQ(*findField(*parsed, "a"), "1");  // the first of two
  EXPECT_EQ(*findField(*parsed, "b"), "");
  EXPECT_EQ(*findField(*parsed, "c"), "x=y");
  EXPECT_EQ(parseForm("")->size(), 0u);
  EXPECT_EQ(*findField(*parseForm("a=%7e%7E"), "a"), "~~");
}

TEST(Form, RefusesBadEscapesAndTooManyFields) {
  for (const char* bad : {"a=%", "a=%4", "a=%G1", "%zz=1", "a=1&b=%%"})
    EXPECT_FALSE(parseForm(bad).has_value()) << bad;
  // 65 fields exceed the default limit but just meet an explicit limit of 65; the trailing "&"
  // does not count as another.
  std::string many;
  for (int i = 0; i < 65; ++i) many += "a=1&";
  EXPECT_FALSE(parseForm(many).has_value());
  EXPECT_TRUE(parseForm(many, 65).has_value());
}

TEST(Numbers, WriteShortestPlainDecimals) {
  // Small values get leading zeros instead of an exponent, and negative zero loses its sign.
  const std::pair<double, const char*> cases[] = {
      {10, "10"},          {57, "57"},  {83.45, "83.45"},
      {-0.01, "-0.01"},    {-0.0, "0"}, {4503599627370596.0, "4503599627370596"},
      {1e-7, "0.0000001"}, {300, "300"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(formatNumber(value), text);
}

TEST(Numbers, ReadOnlyPlainDecimals) {
  EXPECT_EQ(parseDecimal("83.45"), 83.45);
  EXPECT_EQ(parseDecimal("-90"), -90.0);
  EXPECT_EQ(parseWhole("4503599627370596"), 4503599627370596);
  EXPECT_EQ(parseWhole("-3"), -3);
  for (const char* bad : {"", "-", ".5", "5.", "+5", " 5", "5 ", "1e3", "inf", "nan", "0x10", "1.2.3", "--1"})
    EXPECT_FALSE(parseDecimal(bad).has_value()) << bad;
  // The twenty nines are well formed but too large for 64 bits, so overflow is refused rather than
  // wrapped or capped.
  for (const char* bad : {"1.0", "99999999999999999999", "", "12a"})
    EXPECT_FALSE(parseWhole(bad).has_value()) << bad;
  // Works on whole hundredths: 8345 is 83 and 45, and 5 is padded to two decimals.
  EXPECT_EQ(formatHundredths(8345), "83.45");
  EXPECT_EQ(formatHundredths(5), "0.05");
  EXPECT_EQ(formatHundredths(30000), "300.00");
}

TEST(Split, FollowsTheGamesSplitRule) {
  using V = std::vector<std::string>;
  // One leading separator is dropped, then each separator ends a piece, and what follows the last
  // counts only if not empty. So "a//b" keeps its empty middle, "/" gives nothing and "//" gives
  // one empty piece.
  const std::pair<const char*, V> cases[] = {{"", V{}},
                                             {"a", V{"a"}},
                                             {"a/b", V{"a", "b"}},
                                             {"/a/b", V{"a", "b"}},
                                             {"a/b/", V{"a", "b"}},
                                             {"a//b", V{"a", "", "b"}},
                                             {"/", V{}},
                                             {"//", V{""}},
                                             {"57,Player157", V{"57", "Player157"}}};
  for (const auto& [text, pieces] : cases) {
    // A case containing a comma is split at commas, the others at slashes.
    const char separator = std::string_view(text).find(',') != std::string_view::npos ? ',' : '/';
    EXPECT_EQ(splitit(text, separator), pieces) << text;
  }
}

}  // namespace
}  // namespace dh::format

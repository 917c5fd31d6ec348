// The name rules of the service.
#include <gtest/gtest.h>

#include "formats/protocol.hpp"
#include "server/service/names.hpp"

namespace dh::server {
namespace {

// Tests the name functions directly, with no server or database: nameFault decides whether a text
// is acceptable, storedName gives the form that is kept, and nameKey and nameSkeleton reduce a
// name to a form in which equal results mean the same name. The tests run tables of UTF-8 literals
// through them and share no state. Where both are used, nameFault comes first and storedName is
// called only for a text it accepted.
TEST(Names, FoldWithoutRegardToCaseAcrossScripts) {
  // Folding ASCII letters alone would pass the first row and fail the second, where the capital is
  // c3 89 and the small letter c3 a9.
  const std::pair<const char*, const char*> same[] = {
      {"Ann Lee", "aNN lEE"},
      {"\xc3\x89lodie", "\xc3\xa9lodie"},                                        // Élodie
      {"\xc5\x81ukasz", "\xc5\x82ukasz"},                                        // Łukasz
      {"\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd", "\xd0\xb8\xd0\xb2\xd0\xb0\xd0\xbd"},  // Иван
      {"\xce\x9d\xce\xaf\xce\xba\xce\xb7", "\xce\xbd\xce\xaf\xce\xba\xce\xb7"},  // Νίκη
  };
  for (const auto& [a, b] : same) EXPECT_EQ(nameKey(a), nameKey(b)) << a;
  EXPECT_NE(nameKey("Ann"), nameKey("Anne"));
  // Compared with literal bytes, since two equal keys would not show that the text came through
  // unaltered.
  EXPECT_EQ(nameKey("\xe6\x97\xa5\xe6\x9c\xac"), "\xe6\x97\xa5\xe6\x9c\xac");  // no case: unchanged
}

TEST(Names, RefuseSeparatorsQuotesControlsAndBrokenText) {
  // The last four are malformed UTF-8: ff and fe occur in no valid text, and c3 opens a two-byte
  // character whose second byte is absent.
  for (const char* bad : {"a,b", "a/b", "O'Neil", "say \"hi\"", "tab\there", "line\nbreak", "\xff\xfe",
                          "\xc3", "\xed\xa0\x80" /* a surrogate */, "\xc0\xaf" /* overlong "/" */}) {
    EXPECT_TRUE(nameFault(bad).has_value()) << bad;
  }
  // The empty name has no fault, so a caller that gives it a special meaning must test for it
  // separately.
  for (const char* good :
       {"", "Ann Lee", "; DROP TABLE users; --", "100%_real", "\xe6\x97\xa5\xe6\x9c\xac"}) {
    EXPECT_FALSE(nameFault(good).has_value()) << good;
  }
}

}  // namespace
}  // namespace dh::server

namespace dh::server {
namespace {

// One row: what a player sends, and what the service makes of it.
struct NameCase {
  const char* sent;
  const char* stored;  // nullptr: refused
  // Printed when a row fails; it is not compared with the fault's own text.
  const char* why;
};

TEST(Names, NormalisedTrimmedCollapsedAndRefusedWhenInvisibleOrTooLong) {
  // Some literals are split in two because a hex escape takes every hex digit that follows:
  // "\xbfAnn" would read the A as part of the escape. The limit counts what is left after
  // trimming, so 24 letters with four outer spaces pass.
  const NameCase cases[] = {
      {"  Ann   Lee ", "Ann Lee", "spaces trimmed and collapsed"},
      {"Ann\xc2\xa0Lee", "Ann Lee", "a no-break space is a space"},
      {"Ann\xe3\x80\x80Lee", "Ann Lee", "an ideographic space too"},
      {"E\xcc\x81lodie", "\xc3\x89lodie", "a combining accent composed (normal form C)"},
      {"Ann\xe2\x80\x8bLee", nullptr, "a zero-width space"},
      {"Ann\xe2\x80\x8dLee", nullptr, "a zero-width joiner"},
      {"\xef\xbb\xbf"
       "Ann",
       nullptr, "a byte-order mark"},
      {"Ann\xe2\x80\xaeLee", nullptr, "a direction override"},
      {"Ann\xc2\xadLee", nullptr, "a soft hyphen"},
      {"\xe3\x85\xa4", nullptr, "a Hangul filler"},
      {"Ann\xef\xb8\x8f", nullptr, "a variation selector"},
      {"\xee\x80\x80", nullptr, "a private-use character"},
      {"\xcd\xb8", nullptr, "an unassigned code point"},
      {"Ann\xc2\x85", nullptr, "a C1 control"},
      {"abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx", "24 characters"},
      {"abcdefghijklmnopqrstuvwxy", nullptr, "25 characters"},
      {"  abcdefghijklmnopqrstuvwx  ", "abcdefghijklmnopqrstuvwx", "24 once trimmed"},
      {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe5\x90\x8d\xe5\x89\x8d",
       "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe5\x90\x8d\xe5\x89\x8d", "Japanese"},
      {"\xcc\x81"
       "Ann",
       nullptr, "a combining accent at the start"},
      {"  \xe2\x83\x9d Ann", nullptr, "an enclosing mark at the start once trimmed"},
      {"A\xcc\x81nn", "\xc3\x81nn", "an accent on a letter"},
      {"\xef\xbc\xa2\xef\xbd\x8f\xef\xbd\x82", "\xef\xbc\xa2\xef\xbd\x8f\xef\xbd\x82",
       "full width is stored as written, and compared as plain letters"},
  };
  for (const auto& c : cases) {
    const auto fault = nameFault(c.sent);
    // Leaves the row here, so a null pointer never reaches the comparison with storedName.
    if (!c.stored) {
      EXPECT_TRUE(fault.has_value()) << c.why;
      continue;
    }
    // The fault is dereferenced only when the assertion fails, which is when it holds a value. A
    // failure also ends the test, leaving later rows unchecked.
    ASSERT_FALSE(fault.has_value()) << c.why << ": " << *fault;
    EXPECT_EQ(storedName(c.sent), c.stored) << c.why;
  }
}

TEST(Names, LookAlikesShareASkeleton) {
  // Lower-casing is not enough for every row: "Ivan" and "lvan" would still differ in their first
  // letter, so similar shapes must be merged as well.
  const std::pair<const char*, const char*> alike[] = {
      {"Ann Lee", "\xd0\x90nn Lee"},                      // a Cyrillic capital A
      {"Ann Lee", "ANN LEE"},                             // case
      {"paypal", "\xd1\x80\xd0\xb0ypal"},                 // Cyrillic er and a
      {"Player101", "Player1O1"},                         // a letter O for a zero
      {"Ivan", "lvan"},                                   // a small L for a capital I
      {"Ol\xc3\xa1", "Ola\xcc\x81"},                      // composed and decomposed accent
      {"BobZ", "\xef\xbc\xa2\xef\xbd\x8f\xef\xbd\x82Z"},  // full-width letters
      {"Finn", "\xef\xac\x81nn"},                         // a ligature, and a capital F beside it
      {"Ann 2", "Ann \xc2\xb2"},                          // a superscript two
      {"Max",
       "\xe2\x93\x82"
       "ax"},  // a circled capital M
  };
  for (const auto& [a, b] : alike) EXPECT_EQ(nameSkeleton(a), nameSkeleton(b)) << a << " / " << b;
  // Guards against merging too much; a skeleton that was the same for every name would pass the
  // table above.
  const std::pair<const char*, const char*> apart[] = {
      {"Ann Lee", "Anne Lee"}, {"Ann", "Bob"}, {"Ivan", "Iwan"}};
  for (const auto& [a, b] : apart) EXPECT_NE(nameSkeleton(a), nameSkeleton(b)) << a << " / " << b;
}

}  // namespace
}  // namespace dh::server

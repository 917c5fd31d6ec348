// Player names as the game cleans them before it sends them: the same table in both builds,
// where the desktop asks ICU and the browser build asks the browser's own ICU.
#include "formats/player_name.hpp"

#include <gtest/gtest.h>

namespace dh::format {
namespace {

TEST(PlayerNames, CleanedAlikeInEveryBuild) {
  struct Case {
    const char* typed;
    const char* cleaned;
  };
  const Case cases[] = {
      {"Ann Lee", "Ann Lee"},
      {"  Ann \t\n  Lee  ", "Ann Lee"},  // white space trimmed and collapsed
      {"Rene\xcc\x81", "Ren\xc3\xa9"},   // e + combining acute: normal form C
      {"A\xe2\x80\x8b"
       "B",
       "AB"},                           // zero-width space dropped
      {"O'Neil, \"x\"/y", "ONeil xy"},  // quotes and separators dropped
      {"a\x01"
       "b\x7f"
       "c",
       "abc"},                                             // controls dropped
      {"x\xee\x80\x80y", "xy"},                            // private use dropped
      {"\xf0\x9f\x8f\x81 Flag", "\xf0\x9f\x8f\x81 Flag"},  // an emoji is a character
      {"bad\xff"
       "bytes\xc3",
       "badbytes"},                                                // malformed UTF-8 dropped
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwx"},  // 24 characters
      {"abcdefghijklmnopqrstuvw yz", "abcdefghijklmnopqrstuvw"},   // cut after a space: trimmed
      {"\xe2\x80\xa8Line\xe2\x80\xa9", "Line"},                    // line and paragraph separators are spaces
      {"\xcc\x81"
       "Ann",
       "Ann"},                                          // a combining accent at the start dropped
      {" \xcc\x81\xe2\x83\x9d Ann", "Ann"},             // marks after leading space, and an enclosing one
      {"\xcc\x81 Ann", "Ann"},                          // the space a mark leaves at the start trimmed
      {"A\xcc\x81nn \xcc\x81", "\xc3\x81nn \xcc\x81"},  // a mark inside stays
      {"\xef\xbc\xa2\xef\xbd\x8f\xef\xbd\x82",
       "\xef\xbc\xa2\xef\xbd\x8f\xef\xbd\x82"},  // full width kept as written
  };
  for (const Case& c : cases) EXPECT_EQ(cleanName(c.typed), c.cleaned) << c.typed;
}

TEST(PlayerNames, CharactersAndLengths) {
  for (const char32_t c : {U',', U'/', U'\'', U'"', U'\x00', U'\x1f', U'\x200b', U'\x200e', U'\xfeff',
                           U'\xe000', U'\xd800', U'\x378', U'\xfe0f', U'\x115f'})
    EXPECT_TRUE(forbiddenInName(c)) << static_cast<unsigned>(c);
  for (const char32_t c : {U'a', U'Z', U'7', U' ', U'\xe9', U'\x4e2d', U'\x1f3c1', U'-', U'.'})
    EXPECT_FALSE(forbiddenInName(c)) << static_cast<unsigned>(c);
  EXPECT_EQ(nameLength("Ren\xc3\xa9"), 4u);
  EXPECT_EQ(nameLength("\xf0\x9f\x8f\x81"), 1u);
  EXPECT_EQ(nameLength("a\xff"
                       "b"),
            3u);  // a malformed byte counts one
  EXPECT_EQ(normalisedName(" Rene\xcc\x81  x "), "Ren\xc3\xa9 x");
  EXPECT_EQ(normalisedName("bad\xff"), "bad\xff");  // malformed: as it was
}

TEST(PlayerNames, CombiningMarksAndCompatibilityForms) {
  for (const char32_t c : {U'\x301', U'\x20dd', U'\x903', U'\x0e31'})
    EXPECT_TRUE(isCombiningMark(c)) << unsigned(c);
  for (const char32_t c : {U'a', U'\xe9', U' ', U'\x2c6', U'1'})
    EXPECT_FALSE(isCombiningMark(c)) << unsigned(c);
  EXPECT_TRUE(startsWithCombiningMark("\xcc\x81x"));
  EXPECT_FALSE(startsWithCombiningMark("x\xcc\x81"));
  EXPECT_FALSE(startsWithCombiningMark(""));
  EXPECT_FALSE(startsWithCombiningMark("\xff"));
  struct Case {
    const char* written;
    const char* plain;
  };
  const Case cases[] = {
      {"\xef\xbc\xa2\xef\xbd\x8f\xef\xbd\x82Z", "BobZ"},  // full width
      {"\xef\xac\x81nn", "finn"},                         // a ligature
      {"\xe2\x91\xa0\xe2\x85\xa1", "1II"},                // circled one, Roman numeral two
      {"x\xc2\xb2", "x2"},                                // a superscript
      {"Ren\xc3\xa9", "Ren\xc3\xa9"},                     // a plain accented letter stays
      {"bad\xff", "bad\xff"},                             // malformed: as it was
  };
  for (const Case& c : cases) EXPECT_EQ(compatibilityForm(c.written), c.plain) << c.written;
}

}  // namespace
}  // namespace dh::format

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

}  // namespace
}  // namespace dh::format

// The name rules of the service.
#include <gtest/gtest.h>

#include "server/service/names.hpp"

namespace dh::server {
namespace {

// Checks the two name rules directly, with no server or database: nameKey gives names that differ
// only in case the same key, and nameFault returns a value just for names it refuses.
TEST(Names, FoldWithoutRegardToCaseAcrossScripts) {
  // Folding must work on whole UTF-8 characters: É and é are C3 89 and C3 A9, which lowercasing
  // ASCII bytes alone would leave different.
  const std::pair<const char*, const char*> same[] = {
      {"Ann Lee", "aNN lEE"},
      {"\xc3\x89lodie", "\xc3\xa9lodie"},                                        // Élodie
      {"\xc5\x81ukasz", "\xc5\x82ukasz"},                                        // Łukasz
      {"\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd", "\xd0\xb8\xd0\xb2\xd0\xb0\xd0\xbd"},  // Иван
      {"\xce\x9d\xce\xaf\xce\xba\xce\xb7", "\xce\xbd\xce\xaf\xce\xba\xce\xb7"},  // Νίκη
  };
  for (const auto& [a, b] : same) EXPECT_EQ(nameKey(a), nameKey(b)) << a;
  EXPECT_NE(nameKey("Ann"), nameKey("Anne"));
  EXPECT_EQ(nameKey("\xe6\x97\xa5\xe6\x9c\xac"), "\xe6\x97\xa5\xe6\x9c\xac");  // no case: unchanged
}

TEST(Names, RefuseSeparatorsQuotesControlsAndBrokenText) {
  // FF and FE never occur in UTF-8, and a lone C3 lacks its second byte.
  for (const char* bad : {"a,b", "a/b", "O'Neil", "say \"hi\"", "tab\there", "line\nbreak", "\xff\xfe",
                          "\xc3", "\xed\xa0\x80" /* a surrogate */, "\xc0\xaf" /* overlong "/" */}) {
    EXPECT_TRUE(nameFault(bad).has_value()) << bad;
  }
  // The empty name passes, as do semicolons and percent signs.
  for (const char* good :
       {"", "Ann Lee", "; DROP TABLE users; --", "100%_real", "\xe6\x97\xa5\xe6\x9c\xac"}) {
    EXPECT_FALSE(nameFault(good).has_value()) << good;
  }
  // The number is not simply appended, which would give Player57.
  EXPECT_EQ(defaultName(57), "Player157");
}

}  // namespace
}  // namespace dh::server

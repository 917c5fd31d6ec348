/*
 * Checks the typed text form of the globals in both directions: describeGlobal gives a type word
 * and the value, with strings in quotes, and setGlobal takes a name, a type word and a text and
 * returns false when they don't fit. Each test starts from a fresh Globals, so neither relies on
 * the other.
 */
#include "shell/globals.hpp"

#include <gtest/gtest.h>

namespace dh {
namespace {

TEST(Globals, StartAsStartUpLeavesThemAndDescribeByType) {
  Globals g;
  struct Case {
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"GameType", "absent"},          {"CarTyper", "text \"b\""},     {"CarType", "number 1"},
      {"TrackID", "number 1"},         {"SceneToGo", "text \"menu\""}, {"AdShowing", "boolean false"},
      {"AdDelay", "boolean true"},     {"ShowInter", "boolean false"}, {"EventLog", "text \"login\""},
      {"GoogleInit", "boolean false"}, {"backFunc", "absent"},         {"CreateGame", "boolean false"},
  };
  // An unknown name yields no value; "?" stands in for it, so a misspelt row fails as a plain
  // mismatch.
  for (const auto& c : cases) EXPECT_EQ(describeGlobal(g, c.name).value_or("?"), c.expected) << c.name;
  EXPECT_FALSE(describeGlobal(g, "NoSuchGlobal"));
}

TEST(Globals, SetByTypedWords) {
  Globals g;
  EXPECT_TRUE(setGlobal(g, "GameType", "text", "Champ"));
  EXPECT_EQ(g.GameType, "Champ");
  EXPECT_TRUE(setGlobal(g, "GameType", "absent", ""));
  EXPECT_FALSE(g.GameType);
  EXPECT_TRUE(setGlobal(g, "OtherCar", "number", "7"));
  EXPECT_EQ(g.OtherCar, 7);
  EXPECT_TRUE(setGlobal(g, "OpGame", "list", "a,b,c"));
  EXPECT_EQ(describeGlobal(g, "OpGame"), "list \"a\",\"b\",\"c\"");
  EXPECT_FALSE(setGlobal(g, "AdShowing", "number", "1"));  // a boolean takes only true or false
  EXPECT_FALSE(setGlobal(g, "TrackID", "number", "x"));
  EXPECT_FALSE(setGlobal(g, "backFunc", "text", "x"));
}

}  // namespace
}  // namespace dh

// Playing the menus with keys only: on every state of the main menu and on the car and track
// selection, Tab goes round every button of the screen and nothing else, and Enter on a
// focused button does what tapping it does.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/headless_game.hpp"

using dh::AdFill;
using dh::testing::HeadlessGame;

namespace {

using Names = std::set<std::string>;

// The name of the focused button ("none" when nothing is focused).
std::string focusedName(HeadlessGame& game) {
  const std::string answer = game.run("focus");
  return answer.substr(0, answer.find(' '));
}

// Presses Tab until the focus comes round to where it began; every button it showed on.
Names tabRound(HeadlessGame& game) {
  game.run("key tab");
  const std::string first = focusedName(game);
  Names seen{first};
  for (int i = 0; i < 40; ++i) {
    game.run("key tab");
    const std::string now = focusedName(game);
    if (now == first) return seen;
    seen.insert(now);
  }
  ADD_FAILURE() << "the focus never came round to " << first;
  return seen;
}

// Tabs to the button of that name and presses Enter on it.
void pressByKeys(HeadlessGame& game, const std::string& name) {
  for (int i = 0; i < 40 && focusedName(game) != name; ++i) game.run("key tab");
  ASSERT_EQ(focusedName(game), name);
  game.run("key enter");
}

HeadlessGame menuGame() {
  return HeadlessGame(
      {.seed = 3, .ads = AdFill::None, .seedProfile = [](dh::Profile& p) { p.setFlag("ShowAds", false); }});
}

const Names kFixedColumn{"butmore", "butrate", "butinfo"};

Names with(Names names, const Names& more) {
  names.insert(more.begin(), more.end());
  return names;
}

}  // namespace

TEST(FocusReach, TabReachesEveryButtonOfEachStateOfTheMainMenu) {
  HeadlessGame game = menuGame();
  game.run("open menu");
  game.wait(1000);
  EXPECT_EQ(tabRound(game),
            with(kFixedColumn, {"butsingle", "butmulti", "butshop", "butsettings", "butleader"}));
  pressByKeys(game, "butsingle");
  game.wait(1000);
  EXPECT_EQ(tabRound(game), with(kFixedColumn, {"butchampionship", "butsinglerace", "butback"}));
  pressByKeys(game, "butback");
  game.wait(1000);
  pressByKeys(game, "butsettings");
  game.wait(1000);
  // played by keys, the Controls button shows the keys
  EXPECT_EQ(tabRound(game), with(kFixedColumn, {"butsoundon", "butvibeon", "butdif1", "camera1",
                                                "butcontrolskeys1", "butback"}));
  // Enter steps a setting as a tap does
  pressByKeys(game, "butdif1");
  EXPECT_EQ(game.run("get Difficulty"), "number 3");
  pressByKeys(game, "butcontrolskeys1");
  EXPECT_EQ(game.run("get ButConfig"), "number 2");
  pressByKeys(game, "butback");
  game.wait(1000);
  pressByKeys(game, "butsingle");
  game.wait(1000);
  pressByKeys(game, "butsinglerace");
  game.wait(1000);
  EXPECT_EQ(game.scene(), "selectcar");
}

TEST(FocusReach, TabReachesEveryButtonOfTheCarAndTrackSelection) {
  HeadlessGame game = menuGame();
  game.run("set-global GameType text Shop");
  game.run("open selectcar");
  game.wait(1500);
  // the first car: the left arrow is dimmed, so it is not a button; the shop has no continue
  EXPECT_EQ(tabRound(game), (Names{"butright", "butback"}));
  pressByKeys(game, "butright");
  game.wait(1000);
  EXPECT_EQ(tabRound(game), (Names{"butleft", "butright", "butback"}));
  pressByKeys(game, "butright");
  game.wait(1000);
  // the third car is locked (two are owned at the start): it can be unlocked
  EXPECT_EQ(tabRound(game), (Names{"butleft", "butright", "butback", "butunlock"}));
  // without the coins: the alert's button is the only one while it is open
  game.run("set Coins number 0");
  pressByKeys(game, "butunlock");
  EXPECT_NE(game.run("alert"), "none");
  EXPECT_EQ(tabRound(game), (Names{"button:OK"}));
  game.run("key enter");
  EXPECT_EQ(game.run("alert"), "none");
  game.wait(1000);
  game.run("set Coins number 100000");
  pressByKeys(game, "butunlock");
  EXPECT_EQ(game.run("get Cars43"), "boolean true");

  game.run("set-global GameType text Single");
  game.run("open selecttrack");
  game.wait(1500);
  EXPECT_EQ(tabRound(game), (Names{"butright", "butback", "butcontinue"}));
  pressByKeys(game, "butright");
  game.wait(600);
  EXPECT_EQ(tabRound(game), (Names{"butleft", "butright", "butback", "butcontinue"}));
  pressByKeys(game, "butcontinue");
  game.wait(1000);
  EXPECT_EQ(game.scene(), "racesettings");
  EXPECT_EQ(game.run("get TrackID"), "number 2");
}

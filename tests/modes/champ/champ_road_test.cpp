#include <gtest/gtest.h>

#include "menus/menu_layout.hpp"
#include "tests/modes/champ/champ_test_support.hpp"

namespace dh::testing {
namespace {

// The menu's championship button, the start screen's New championship, the car selection's
// Continue and the set-up's Continue, all tapped as a player would.
void startFromTheMenu(HeadlessGame& game, bool confirmOverwrite) {
  game.run(tap(menu::kFrontSet[menu::kSingle]));  // single player
  game.wait(800);
  game.run(tap(menu::kRaceSet[menu::kChampionship]));  // championship
  game.wait(600);
  ASSERT_EQ(game.scene(), "startchamp");
  game.run(tap(champ::layout::kNewChampionship));
  if (confirmOverwrite) game.run("alert-press Yes");
  game.wait(1200);  // the car selection fades its controls in
  ASSERT_EQ(game.scene(), "selectcar");
}

TEST(ChampRoad, ANewChampionshipFromTheMenuToItsFirstEvent) {
  HeadlessGame game(champGame({.running = false, .coins = 0}));
  game.run("set CurrentCar4 number 2");
  game.run("set CarNumber number 7");
  startFromTheMenu(game, false);
  game.run(kTapForward);  // Continue with the shown car
  game.wait(600);
  ASSERT_EQ(game.scene(), "champsettings");
  EXPECT_EQ(game.run("get ChampMode"), "boolean false");  // not until the set-up is confirmed
  game.run(kTapForward);
  game.wait(600);
  ASSERT_EQ(game.scene(), "champstart");
  EXPECT_EQ(game.run("get ChampMode"), "boolean true");
  EXPECT_EQ(game.run("get ChampCar"), "number 2");
  EXPECT_EQ(game.run("get ChampTrack"), "number 1");
  const std::string heats = game.run("get ChampHeats");
  EXPECT_TRUE(champ::isValidDraw(champ::parseNumbers(heats.substr(6, heats.size() - 7)), 2)) << heats;
  // The player's car heads heat 1 on the gold tile.
  EXPECT_EQ(imageAt(game, 66, 201, "images/sprint"), "images/sprint2.png");
  EXPECT_EQ(imageAt(game, 66, 201, "images/carbgc"), "images/carbgc2.png");
}

TEST(ChampRoad, ARunningChampionshipIsReplacedOnlyWhenACarIsConfirmed) {
  HeadlessGame game(champGame({.track = 6, .points = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, .paidOut = true}));
  // Backing out of the car selection keeps the running championship.
  startFromTheMenu(game, true);
  game.run(kTapBack);
  game.wait(600);
  EXPECT_EQ(game.scene(), "menu");
  EXPECT_EQ(game.run("get ChampTrack"), "number 6");
  EXPECT_EQ(game.run("get ChampPoints4"), "number 9");

  // Confirming a car starts again from the first event with no points.
  startFromTheMenu(game, true);
  game.run(kTapForward);
  game.wait(600);
  ASSERT_EQ(game.scene(), "champsettings");
  EXPECT_EQ(game.run("get ChampTrack"), "number 1");
  EXPECT_EQ(game.run("get ChampPoints4"), "number 0");
  EXPECT_EQ(game.run("get ChampPayout"), "boolean false");
}

}  // namespace
}  // namespace dh::testing

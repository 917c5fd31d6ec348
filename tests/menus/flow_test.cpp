#include <gtest/gtest.h>

#include <algorithm>

#include "menus/menu_layout.hpp"
#include "shell/shared_functions.hpp"
#include "tests/support/garage_game.hpp"

namespace dh::testing {
namespace {

// Waits in steps until the scene is `name` or the time runs out (game time).
bool waitForScene(HeadlessGame& game, const std::string& name, double maxMs) {
  for (double t = 0; t < maxMs; t += 500) {
    if (game.scene() == name) return true;
    game.wait(500);
  }
  return game.scene() == name;
}

// A whole single race the way a player goes: menu, car, track, settings, loading, the race
// (driven by the autopilot), the interlude, the results and back to the menu.
TEST(SingleRaceFlow, FromTheMenuThroughARaceAndBack) {
  GarageGame game([](Profile& p) {
    p.setNumber("Coins", 5000);
    p.setNumber("NoLapsSingle", 4);
    p.setNumber("TrackID", 2);
  });
  ASSERT_EQ(game.scene(), "menu");
  game.run(tap(menu::kFrontSet[menu::kSingle]));  // single player
  game.wait(1000);
  game.run(tap(menu::kRaceSet[menu::kSingleRace]));  // single race
  ASSERT_EQ(game.scene(), "selectcar");
  game.wait(1000);
  game.run(kTapNextCar);  // car 2, owned from the start
  game.wait(600);
  game.run(kTapForward);
  ASSERT_EQ(game.scene(), "selecttrack");
  EXPECT_EQ(game.run("get CurrentCar4"), "number 2");
  game.wait(1000);
  game.run(kTapForward);
  ASSERT_EQ(game.scene(), "racesettings");
  game.wait(1000);
  game.run("tap 56 202");   // 3 laps
  game.run("tap 430 145");  // the engine upgrade
  EXPECT_EQ(game.run("get NoLapsSingle"), "number 3");
  EXPECT_EQ(game.run("get EngineUpgrade"), "number 10");
  EXPECT_EQ(game.run("get Coins"), "number 0");
  game.run(kTapForward);
  ASSERT_EQ(game.scene(), "loading");
  ASSERT_TRUE(waitForScene(game, "game", 3000));
  game.wait(500);
  ASSERT_EQ(game.run("autopilot on"), "ok");
  ASSERT_TRUE(waitForScene(game, "results", 400000)) << game.scene();

  // Paid on entry: whatever the place, at least the last place's 500 and a lap record on a
  // track never raced (2,000), on medium.
  const auto order = splitit(game.profile().text("singleresult").value_or(""), ",");
  ASSERT_EQ(order.size(), 4u);
  EXPECT_NE(std::find(order.begin(), order.end(), "2"), order.end());  // the chosen car raced
  const double coins = game.profile().number("Coins", 0);
  EXPECT_GE(coins, 500 + 2000 + 250);
  game.wait(5000);
  EXPECT_EQ(shownCoins(game), comma_value(coins));
  game.run(kTapBack);
  EXPECT_EQ(game.scene(), "menu");
}

}  // namespace
}  // namespace dh::testing

/*
 * Tests the settings screen of a single race: the lap counter and the two upgrades paid for with
 * coins. A test seeds the profile through the callback given to GarageGame, opens the screen in
 * "Single" mode and taps fixed positions, then compares what is stored with what is shown.
 * Upgrades last for one visit and are cleared on entry, while the coins spent on them stay spent.
 */
#include <gtest/gtest.h>

#include "tests/support/garage_game.hpp"

namespace dh::testing {
namespace {

// Positions of the controls on the screen; moving a control in the layout means changing its tap
// here too.
constexpr const char* kDown = "tap 56 202";
constexpr const char* kUp = "tap 160 202";
constexpr const char* kBuyEngine = "tap 430 145";
constexpr const char* kBuyTyre = "tap 430 215";
// The same alert is expected whichever of the two upgrades is refused.
constexpr const char* kNoCoinsAlert =
    "\"OOPS! Not Enough Coins\" \"OOPS! You do not have enough coins to get the tyre upgrade. Win some races "
    "to "
    "earn more coins\" \"OK\"";

float alpha(HeadlessGame& game, const std::string& name) {
  // The name must belong to an object on the current screen, as the result is dereferenced at
  // once.
  return named(game, name)->alpha;
}

TEST(RaceSettings, LapsStepWithinThreeToThirtyAndStoreAtEachTap) {
  struct Case {
    int stored;
    const char* tap;
    int expected;
    float upAlpha, downAlpha;
  };
  // The cases lie on and next to both limits: 29 steps to 30 and dims the up button, 30 stays at
  // 30, and 3 steps up to 4, which lights the down button again.
  const Case cases[] = {
      {5, kUp, 6, 1, 1},      {29, kUp, 30, 0.5f, 1}, {30, kUp, 30, 0.5f, 1},
      {4, kDown, 3, 1, 0.5f}, {3, kDown, 3, 1, 0.5f}, {3, kUp, 4, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " " + c.tap);
    GarageGame game([&](Profile& p) { p.setNumber("NoLapsSingle", c.stored); });
    openWith(game, "racesettings", "Single");
    // Before the tap the dimming must already follow from the stored laps, not just from a step
    // made on the screen.
    EXPECT_FLOAT_EQ(alpha(game, "butup"), c.stored == 30 ? 0.5f : 1);
    EXPECT_FLOAT_EQ(alpha(game, "butdown"), c.stored == 3 ? 0.5f : 1);
    game.run(c.tap);
    EXPECT_EQ(game.run("get NoLapsSingle"), "number " + std::to_string(c.expected));
    EXPECT_EQ(textOf(game, "laps")->text(), std::to_string(c.expected));
    EXPECT_FLOAT_EQ(alpha(game, "butup"), c.upAlpha);
    EXPECT_FLOAT_EQ(alpha(game, "butdown"), c.downAlpha);
  }
}

TEST(RaceSettings, EntryClearsUpgradesAndEachSellsOncePerVisit) {
  GarageGame game([](Profile& p) {
    // Exactly the price of both upgrades at 5000 each.
    p.setNumber("Coins", 10000);
    p.setNumber("EngineUpgrade", 10);
    p.setNumber("TyreUpgrade", 10);
  });
  openWith(game, "racesettings", "Single");
  EXPECT_EQ(game.run("get EngineUpgrade"), "number 0");
  EXPECT_EQ(game.run("get TyreUpgrade"), "number 0");
  EXPECT_FLOAT_EQ(alpha(game, "buyengine"), 1);
  EXPECT_FLOAT_EQ(alpha(game, "buytyre"), 1);

  game.run(kBuyEngine);
  EXPECT_EQ(game.run("get Coins"), "number 5000");
  EXPECT_EQ(game.run("get EngineUpgrade"), "number 10");
  EXPECT_EQ(shownCoins(game), "5,000");
  EXPECT_FLOAT_EQ(alpha(game, "buyengine"), 0.5f);
  EXPECT_NE(game.run("sounds").find("channel 3 audio/caching.mp3 once"), std::string::npos);

  game.run(kBuyTyre);
  EXPECT_EQ(game.run("get Coins"), "number 0");
  EXPECT_EQ(game.run("get TyreUpgrade"), "number 10");
  EXPECT_EQ(shownCoins(game), "0");
  EXPECT_NE(game.run("sounds").find("channel 5 audio/caching.mp3 once"), std::string::npos);

  // A bought button does nothing more, not even the alert, whatever the coins.
  game.run(kBuyEngine);
  game.run(kBuyTyre);
  EXPECT_EQ(game.run("alert"), "none");
  // Now the coins would suffice, so an unchanged sum rules out a second sale.
  game.run("set Coins number 20000");
  game.run(kBuyEngine);
  EXPECT_EQ(game.run("get Coins"), "number 20000");

  // Back and in again: the coins stay spent, the upgrades are cleared and on sale again.
  game.run("set Coins number 0");
  game.run(kTapBack);
  EXPECT_EQ(game.run("scene"), "selecttrack");
  game.wait(1000);
  game.run(kTapForward);
  game.wait(1000);
  EXPECT_EQ(game.run("scene"), "racesettings");
  EXPECT_EQ(game.run("get EngineUpgrade"), "number 0");
  EXPECT_EQ(game.run("get TyreUpgrade"), "number 0");
  EXPECT_FLOAT_EQ(alpha(game, "buyengine"), 1);
  EXPECT_FLOAT_EQ(alpha(game, "buytyre"), 1);
}

TEST(RaceSettings, TooFewCoinsShowsTheAlertAndChangesNothing) {
  // With exactly 5,000 one upgrade can be bought; the other then shows the alert.
  for (const char* first : {kBuyEngine, kBuyTyre}) {
    SCOPED_TRACE(first);
    GarageGame game([](Profile& p) { p.setNumber("Coins", 5000); });
    openWith(game, "racesettings", "Single");
    game.run(first);
    EXPECT_EQ(game.run("get Coins"), "number 0");
    // Comparing the pointers is enough, because first was copied from one of these two constants.
    game.run(first == kBuyEngine ? kBuyTyre : kBuyEngine);
    EXPECT_EQ(game.run("alert"), kNoCoinsAlert);
    game.run("alert-press OK");
    EXPECT_EQ(game.run("get Coins"), "number 0");
    EXPECT_EQ(game.run(first == kBuyEngine ? "get TyreUpgrade" : "get EngineUpgrade"), "number 0");
    EXPECT_FLOAT_EQ(alpha(game, first == kBuyEngine ? "buytyre" : "buyengine"), 1);
  }
  // One coin short of the price, the nearest sum that must be refused.
  GarageGame game([](Profile& p) { p.setNumber("Coins", 4999); });
  openWith(game, "racesettings", "Single");
  game.run(kBuyEngine);
  EXPECT_EQ(game.run("alert"), kNoCoinsAlert);
  EXPECT_EQ(game.run("get Coins"), "number 4999");
}

TEST(RaceSettings, StartRaceLoadsTheRaceAndBackReturnsToTheTracks) {
  GarageGame game;
  openWith(game, "racesettings", "Single");
  game.run(kTapForward);
  EXPECT_EQ(game.run("scene"), "loading");
  // The same game is opened on the settings again, since the forward tap has already left them.
  openWith(game, "racesettings", "Single");
  game.run("key back");
  EXPECT_EQ(game.run("scene"), "selecttrack");
}

}  // namespace
}  // namespace dh::testing

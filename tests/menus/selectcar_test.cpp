/*
 * Drives the car selection screen without a display and checks it against the profile. A test
 * seeds a GarageGame through a lambda, opens "selectcar" for one game type, then taps, waits and
 * reads back node alphas, texts, stored values and the current scene. Order matters around a tap:
 * a wait of 600 lets the fade end, a wait of 100 lands inside it, and no wait at all checks what
 * must already hold at the moment of the tap. The forward tap serves both unlock and continue, so
 * its effect depends on which of the two the shown car allows.
 */
#include <gtest/gtest.h>

#include <set>

#include "shell/shared_functions.hpp"
#include "tests/support/garage_game.hpp"

namespace dh::testing {
namespace {

const std::string& kLeft = kTapPreviousCar;
const std::string& kRight = kTapNextCar;
const std::string& kForward = kTapForward;  // unlock or continue
const std::string& kBack = kTapBack;

// Gives -1 for a node that does not exist. That lies outside the 0 to 1 compared here, so a
// missing node fails the expectation instead of being dereferenced.
float alpha(HeadlessGame& game, const std::string& name) {
  Node* n = named(game, name);
  return n ? n->effectiveAlpha() : -1;
}

// The same stored car is opened under four game types. They differ in title, in the ready text and
// in which of the two lower buttons is moved out of reach.
TEST(SelectCar, EntryShowsTheChosenCarReadyInEveryMode) {
  struct Case {
    const char* gameType;
    const char* title;
    const char* readyText;
    float continueY;
    float backY;
  };
  const Case cases[] = {{"Single", "images/titleselectcar.png", "Ready to race!", 280, 280},
                        {"Champ", "images/titleselectcar.png", "Ready to race!", 280, 280},
                        {"multi", "images/titleselectcar.png", "Ready to race!", 280, 1280},
                        {"Shop", "images/titleshop.png", "Unlocked", 1000, 280}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameType);
    GarageGame game([](Profile& p) { p.setNumber("CurrentCar4", 2); });
    // Leaves a value from an earlier visit behind, so that the check after opening proves the
    // scene resets it on entry.
    game.run("set-global CarTyper text b");
    openWith(game, "selectcar", c.gameType);
    EXPECT_EQ(game.run("global CarTyper"), "text \"\"");
    EXPECT_NE(imageOf(game, c.title), nullptr);
    EXPECT_EQ(textOf(game, "price")->text(), c.readyText);
    EXPECT_FLOAT_EQ(alpha(game, "car2"), 1);
    // Samples both neighbours of car 2 and the far end: only the chosen car may be visible once
    // the scene is open.
    for (int car : {1, 3, 12}) EXPECT_FLOAT_EQ(alpha(game, "car" + std::to_string(car)), 0);
    EXPECT_FLOAT_EQ(alpha(game, "padlock"), 0);
    EXPECT_FLOAT_EQ(alpha(game, "butcontinue"), 1);
    EXPECT_FLOAT_EQ(alpha(game, "butunlock"), 0);
    // Position is checked as well as alpha because a withheld button keeps alpha 1 and is only
    // moved away: continue sits at 1000 in the shop, back at 1280 in multi, against 280 where they
    // can be tapped.
    EXPECT_FLOAT_EQ(named(game, "butcontinue")->y, c.continueY);
    EXPECT_FLOAT_EQ(named(game, "butback")->y, c.backY);
    EXPECT_FLOAT_EQ(imageOf(game, "images/sprintcars.png")->alpha, 0);
    EXPECT_FLOAT_EQ(alpha(game, "butleft"), 1);
    EXPECT_FLOAT_EQ(alpha(game, "butright"), 1);
  }
}

TEST(SelectCar, ArrowsStopAtBothEndsAndIgnoreTapsWhileMoving) {
  GarageGame game([](Profile& p) { p.setNumber("CurrentCar4", 1); });
  openWith(game, "selectcar", "Single");
  // An arrow at the end of the range is dimmed to half, not hidden. Here that is the left one, as
  // car 1 is the first.
  EXPECT_FLOAT_EQ(alpha(game, "butleft"), 0.5f);
  game.run(kLeft);
  game.wait(600);
  EXPECT_FLOAT_EQ(alpha(game, "car1"), 1);

  // Two quick taps move one car; the second lands while the first fade runs.
  game.run(kRight);
  game.wait(100);
  game.run(kRight);
  game.wait(600);
  EXPECT_FLOAT_EQ(alpha(game, "car2"), 1);
  EXPECT_FLOAT_EQ(alpha(game, "car1"), 0);
  EXPECT_FLOAT_EQ(alpha(game, "car3"), 0);
  EXPECT_FLOAT_EQ(alpha(game, "butleft"), 1);

  // From car 2 ten taps reach car 12. The other two press against the end and must change nothing.
  for (int i = 0; i < 12; ++i) {
    game.run(kRight);
    game.wait(600);
  }
  EXPECT_FLOAT_EQ(alpha(game, "car12"), 1);
  EXPECT_FLOAT_EQ(alpha(game, "butright"), 0.5f);
  // Car 12 is locked by default and costs 95,000 + 3 x 12 x 3,000.
  EXPECT_EQ(textOf(game, "price")->text(), "203,000");
  EXPECT_FLOAT_EQ(alpha(game, "padlock"), 1);
  EXPECT_FLOAT_EQ(alpha(game, "butunlock"), 1);
  EXPECT_FLOAT_EQ(alpha(game, "butcontinue"), 0);
  // Browsing stores nothing.
  EXPECT_EQ(game.run("get CurrentCar4"), "number 1");
}

TEST(SelectCar, RatingBarsFollowTheShownCar) {
  GarageGame game([](Profile& p) { p.setNumber("CurrentCar4", 11); });
  openWith(game, "selectcar", "Shop");
  // The red fills are the last two rectangles of the ratings; car 11 is 90 / 85, car 12 95 / 95.
  auto fills = [&] {
    std::vector<float> widths;
    // findNode serves as a walk over the view here: the callback collects widths as a side effect,
    // and the fills are told from other rectangles by their height of 14.
    findNode(currentView(game), [&](const Node& n) {
      if (auto* r = dynamic_cast<const Rect*>(&n); r && r->height == 14) widths.push_back(r->width);
      // Never reporting a match keeps the search going; returning true at the first fill would
      // lose the second.
      return false;
    });
    return widths;
  };
  // A fill is half as wide as its rating: 90 gives 45 and 85 gives 42.5.
  EXPECT_EQ(fills(), (std::vector<float>{45, 42.5f}));
  game.run(kRight);
  // Read with no wait after the tap, so the widths must change with the tap itself and not at the
  // end of the fade.
  EXPECT_EQ(fills(), (std::vector<float>{47.5f, 47.5f}));
}

// Starts on car 2 so that one tap right shows locked car 3, then tries to buy it with different
// purses.
TEST(SelectCar, UnlockPaysTheExactPriceOrShowsTheAlert) {
  // Car 3 of the sprint cars: 5,000 + 3 x 3 x 3,000.
  const double price = 32000;
  struct Case {
    double coins;
    bool unlocks;
  };
  // The purses sit around the price: 32,000 pays and leaves 0, 31,999 is refused, and 64,000
  // leaves 32,000, which would cover a second purchase if the later tap wrongly made one.
  for (const Case& c : {Case{price, true}, Case{price - 1, false}, Case{price * 2, true}}) {
    SCOPED_TRACE(c.coins);
    GarageGame game([&](Profile& p) {
      p.setNumber("Coins", c.coins);
      p.setNumber("CurrentCar4", 2);
    });
    openWith(game, "selectcar", "Single");
    game.run(kRight);
    game.wait(600);
    EXPECT_EQ(textOf(game, "price")->text(), "32,000");
    game.run(kForward);
    if (c.unlocks) {
      EXPECT_EQ(game.run("alert"), "none");
      EXPECT_EQ(game.run("get Coins"), "number " + numberText(c.coins - price));
      EXPECT_EQ(game.run("get Cars43"), "boolean true");
      // The coins on the screen must follow the stored amount straight away, as no wait separates
      // the tap from this check.
      EXPECT_EQ(shownCoins(game), comma_value(c.coins - price));
      EXPECT_NE(game.run("sounds").find("channel 3 audio/caching.mp3 once"), std::string::npos);
      // At once: padlock and unlock gone, continue offered, the car ready.
      EXPECT_FLOAT_EQ(alpha(game, "padlock"), 0);
      EXPECT_FLOAT_EQ(alpha(game, "butunlock"), 0);
      EXPECT_FLOAT_EQ(alpha(game, "butcontinue"), 1);
      EXPECT_EQ(textOf(game, "price")->text(), "Ready to race!");
      // Unlocking does not choose the car.
      EXPECT_EQ(game.run("get CurrentCar4"), "number 2");
      // A second tap there is continue now, not a second purchase.
      game.run(kForward);
      EXPECT_EQ(game.run("get Coins"), "number " + numberText(c.coins - price));
      EXPECT_EQ(game.run("scene"), "selecttrack");
    } else {
      EXPECT_EQ(
          game.run("alert"),
          "\"OOPS! Not Enough Coins\" \"OOPS! You do not have enough coins to purchase this bike.\" \"OK\"");
      // Dismissing the alert must leave everything as it was: coins, lock, padlock and scene.
      game.run("alert-press OK");
      EXPECT_EQ(game.run("alert"), "none");
      EXPECT_EQ(game.run("get Coins"), "number " + numberText(c.coins));
      EXPECT_EQ(game.run("get Cars43"), "boolean false");
      EXPECT_FLOAT_EQ(alpha(game, "padlock"), 1);
      EXPECT_EQ(game.run("scene"), "selectcar");
    }
  }
}

// The 50,000 coins cover the 32,000 for car 3, so the unlock succeeds. The shop then has no way on
// to a race, only the way back to the menu.
TEST(SelectCar, TheShopUnlocksButOffersNoContinue) {
  GarageGame game([](Profile& p) {
    p.setNumber("Coins", 50000);
    p.setNumber("CurrentCar4", 2);
  });
  openWith(game, "selectcar", "Shop");
  game.run(kRight);
  game.wait(600);
  game.run(kForward);
  EXPECT_EQ(game.run("get Cars43"), "boolean true");
  EXPECT_EQ(textOf(game, "price")->text(), "Unlocked");
  game.run(kForward);  // nothing lies there any more
  game.wait(600);
  EXPECT_EQ(game.run("scene"), "selectcar");
  game.run(kBack);
  EXPECT_EQ(game.run("scene"), "menu");
}

// The 100,000 coins are more than car 3 costs, so a purchase made by mistake would go through and
// show up in the balance.
TEST(SelectCar, ButtonsFadingOutNeverActOnTheWrongCar) {
  GarageGame game([](Profile& p) {
    p.setNumber("Coins", 100000);
    p.setNumber("CurrentCar4", 2);
  });
  openWith(game, "selectcar", "Single");
  // To locked car 3, then at once back to car 2: the tap lands on the fading unlock button
  // over an owned car and must not charge for it.
  game.run(kRight);
  game.wait(600);
  game.run(kLeft);
  game.wait(100);
  game.run(kForward);
  EXPECT_EQ(game.run("get Coins"), "number 100000");
  EXPECT_EQ(game.run("get Cars42"), "boolean true");
  // Lets the fade back to car 2 finish, so that the next pair of taps starts from a settled
  // screen.
  game.wait(600);
  // To car 3 and a tap before its first frame, while continue is still fully shown and
  // unlock not yet: no race in a locked car.
  game.run(kRight);
  game.run(kForward);
  EXPECT_EQ(game.run("scene"), "selectcar");
  EXPECT_EQ(game.run("get CurrentCar4"), "number 2");
  EXPECT_EQ(game.run("get Coins"), "number 100000");
}

// Each game type is run twice, once leaving by continue and once by back, to check both the next
// scene and what was stored on the way.
TEST(SelectCar, ContinueAndBackLeadByGameType) {
  struct Case {
    const char* gameType;
    const char* continueTo;
    const char* backTo;
  };
  for (const Case& c : {Case{"Single", "selecttrack", "menu"}, Case{"multi", "multi", "multi"},
                        Case{"Champ", "champsettings", "menu"}}) {
    SCOPED_TRACE(c.gameType);
    {
      GarageGame game([](Profile& p) { p.setNumber("CurrentCar4", 1); });
      openWith(game, "selectcar", c.gameType);
      // Car 2 needs no unlocking here, so the forward tap that follows is a continue and not a
      // purchase.
      game.run(kRight);
      game.wait(600);
      game.run(kForward);
      EXPECT_EQ(game.run("scene"), c.continueTo);
      EXPECT_EQ(game.run("global CarTyper"), "text \"\"");
      // Only Single writes the choice to CurrentCar4. Multi keeps it in MultiCar and MultiCarType,
      // and Champ leaves CurrentCar4 at 1. Wrapping one side in std::string makes this compare the
      // characters; two plain pointers would compare addresses.
      const std::string single = c.gameType == std::string("Single") ? "number 2" : "number 1";
      EXPECT_EQ(game.run("get CurrentCar4"), single);
      if (c.gameType == std::string("multi")) {
        EXPECT_EQ(game.run("get MultiCar"), "number 2");
        EXPECT_EQ(game.run("get MultiCarType"), "number 4");
      } else {
        EXPECT_EQ(game.run("get MultiCar"), "number 1");
      }
    }
    {
      // A fresh game, so that nothing stored by the continue above can pass for a result of going
      // back.
      GarageGame game([](Profile& p) { p.setNumber("CurrentCar4", 1); });
      openWith(game, "selectcar", c.gameType);
      game.run(kRight);
      game.wait(600);
      // The back button (off the screen online) and the device back key.
      game.run(kBack);
      // In multi the back button is placed at 1280, so the tap hits nothing and the scene stays;
      // the device key is the way out.
      if (c.gameType == std::string("multi")) {
        EXPECT_EQ(game.run("scene"), "selectcar");
        game.run("key back");
      }
      EXPECT_EQ(game.run("scene"), c.backTo);
      EXPECT_EQ(game.run("get CurrentCar4"), "number 1");
      // "absent" is stricter than a zero: backing out must not have written the key at all.
      EXPECT_EQ(game.run("get ChampCar"), "absent");
    }
  }
}

TEST(SelectCar, AChampionshipStartsFromTheConfirmedCar) {
  GarageGame game([](Profile& p) {
    p.setNumber("CarNumber", 7);
    p.setNumber("CurrentCar4", 5);
    // Car 5 must be marked as unlocked, or the forward tap would be an attempt to buy it and no
    // championship would start.
    p.setFlag("Cars45", true);
    // A championship under way: all of it is overwritten, the laps and ChampMode are not.
    p.setFlag("ChampMode", true);
    p.setNumber("ChampTrack", 6);
    p.setNumber("ChampPoints3", 17);
    p.setFlag("ChampPayout", true);
    p.setNumber("NoLapsChamp2", 12);
  });
  openWith(game, "selectcar", "Champ");
  game.run(kForward);
  EXPECT_EQ(game.run("scene"), "champsettings");
  // Taken after the continue tap, so it holds what the confirmation stored.
  Profile p = game.profile();
  EXPECT_EQ(p.text("ChampCarType"), "");
  EXPECT_EQ(p.number("ChampCar"), 5);
  EXPECT_EQ(p.number("ChampTrack"), 1);
  EXPECT_EQ(p.number("ChampSession"), 2);
  EXPECT_EQ(p.flag("ChampPayout"), false);
  EXPECT_EQ(p.flag("ChampMode"), true);
  EXPECT_EQ(p.number("NoLapsChamp2"), 12);
  EXPECT_EQ(p.number("CurrentCar4"), 5);
  for (int car = 1; car <= 12; ++car) EXPECT_EQ(p.number("ChampPoints" + std::to_string(car)), 0) << car;

  const auto numbers = splitit(p.text("ChampNumbers").value_or(""), ",");
  // An assertion, not an expectation, because the lines below index into the list.
  ASSERT_EQ(numbers.size(), 12u);
  // Entries are ordered by car, so index 4 is the player's car 5, which carries the CarNumber
  // seeded above.
  EXPECT_EQ(numbers[4], "7");
  std::set<int> distinct;
  for (size_t i = 0; i < numbers.size(); ++i) {
    const int n = std::stoi(numbers[i]);
    EXPECT_TRUE(n >= 1 && n <= 99) << n;
    if (i != 4) {
      EXPECT_NE(n, 7);
    }
    distinct.insert(n);
  }
  // A set drops repeats, so twelve entries left means twelve different numbers.
  EXPECT_EQ(distinct.size(), 12u);

  const auto heats = splitit(p.text("ChampHeats").value_or(""), ",");
  ASSERT_EQ(heats.size(), 12u);
  // The draw lists cars, not numbers, and begins with the player's.
  EXPECT_EQ(heats[0], "5");
  std::set<std::string> cars(heats.begin(), heats.end());
  EXPECT_EQ(cars.size(), 12u);
  // With twelve distinct entries, finding 1 to 12 among them proves the draw is a full permutation
  // with no foreign car.
  for (int car = 1; car <= 12; ++car) EXPECT_EQ(cars.count(std::to_string(car)), 1u) << car;
}

}  // namespace
}  // namespace dh::testing

namespace dh::testing {
namespace {

// Cars45 is not set here, unlike in the championship test, so the stored car 5 opens as locked.
TEST(SelectCar, AStoredCarThatIsLockedIsOfferedForUnlockNotForTheRace) {
  // Only an unlocked car is ever stored as chosen; a profile edited by hand may say otherwise.
  GarageGame game([](Profile& p) { p.setNumber("CurrentCar4", 5); });
  openWith(game, "selectcar", "Single");
  EXPECT_FLOAT_EQ(named(game, "padlock")->alpha, 1);
  EXPECT_FLOAT_EQ(named(game, "butunlock")->alpha, 1);
  EXPECT_FLOAT_EQ(named(game, "butcontinue")->alpha, 0);
  game.run(kForward);
  // The forward tap must end in an alert and never in the next scene, whatever the alert says.
  EXPECT_NE(game.run("alert"), "none");
  game.run("alert-press OK");
  EXPECT_EQ(game.run("scene"), "selectcar");
}

}  // namespace
}  // namespace dh::testing

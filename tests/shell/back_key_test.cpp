// An open alert or view takes the device back key itself: it closes as its cancelling button
// would, and nothing beneath it acts.
#include <gtest/gtest.h>

#include "menus/menu_layout.hpp"
#include "modes/champ/champ_layout.hpp"
#include "platform/device/device.hpp"
#include "platform/leaderboards/leaderboards.hpp"
#include "platform/motion/frame_clock.hpp"
#include "platform/native/native.hpp"
#include "tests/support/garage_game.hpp"

namespace dh::testing {
namespace {

struct Case {
  const char* what;
  std::function<void(GarageGame&)> seed;
  std::vector<std::string> open;  // runner commands that bring up the dialog
  const char* scene;              // the scene under it
  bool view;                      // the leaderboards view rather than an alert
  const char* afterSecondBack;    // the back key once the dialog is closed acts on the scene
};

TEST(BackKey, AnOpenDialogTakesItAndNothingBeneathActs) {
  const std::vector<Case> cases = {
      {"menu: Exit Game?", {}, {"open menu", "wait 1000", "key back"}, "menu", false, "menu"},
      {"car shop: not enough coins for car 3",
       [](GarageGame& g) {
         g.run("set Coins number 100");
         g.run("set CurrentCar4 number 2");
       },
       {"set-global GameType text Shop", "open selectcar", "wait 1000", kTapNextCar, "wait 1000",
        kTapForward},
       "selectcar",
       false,
       "menu"},
      {"championship start: overwrite?",
       [](GarageGame& g) { g.run("set ChampMode boolean true"); },
       {"set-global GameType text Champ", "open startchamp", "wait 1000",
        tap(champ::layout::kNewChampionship)},
       "startchamp",
       false,
       "menu"},
      {"menu: leaderboards before sign-in, Login Required!",
       {},
       {"open menu", "wait 450", tap(menu::kFrontSet[menu::kLeader])},
       "menu",
       false,
       "menu"},
      {"menu: the leaderboards view",
       {},
       {"open menu", "wait 2000", tap(menu::kFrontSet[menu::kLeader]), "wait 1500"},
       "menu",
       true,
       "menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GarageGame game;
    if (c.seed) c.seed(game);
    for (const auto& step : c.open) ASSERT_EQ(game.run(step), "ok");
    ASSERT_EQ(game.scene(), c.scene);
    const bool viewShown = game.platform().leaderboards.viewShown();
    ASSERT_EQ(viewShown, c.view);
    if (!c.view) ASSERT_NE(game.run("alert"), "none");

    ASSERT_EQ(game.run("key back"), "ok");
    game.wait(500);
    EXPECT_EQ(game.run("alert"), "none") << "closed, and no second dialog behind it";
    EXPECT_FALSE(game.platform().leaderboards.viewShown());
    EXPECT_EQ(game.scene(), c.scene) << "the screen beneath did not act";
    EXPECT_FALSE(game.platform().device.quitRequested());

    // With the dialog gone, the back key is the screen's again.
    ASSERT_EQ(game.run("key back"), "ok");
    game.wait(500);
    EXPECT_EQ(game.scene(), c.afterSecondBack);
    if (std::string(c.afterSecondBack) == "menu" && std::string(c.scene) == "menu")
      EXPECT_NE(game.run("alert").find("Exit Game?"), std::string::npos);
  }
}

// The back key closes an alert as its last button would: "Cancel" where there is one.
TEST(BackKey, ClosesTheAlertWithItsCancellingButton) {
  GarageGame game;
  game.run("open menu");
  game.wait(1000);
  int pressed = 0;
  game.platform().native.showAlert("Two", "buttons", {"Yes", "Cancel"}, [&](int b) { pressed = b; });
  game.run("key back");
  EXPECT_EQ(pressed, 2);
  game.platform().native.showAlert("One", "button", {"Dismiss"}, [&](int b) { pressed = b; });
  game.run("key back");
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(game.run("alert"), "none");
}

}  // namespace
}  // namespace dh::testing

namespace dh::testing {
namespace {

// "OK" on "Exit Game?" quits: from then on the runner has no game to drive.
TEST(BackKey, AfterExitEveryCommandAnswersThatTheGameHasQuit) {
  GarageGame game;
  game.run("open menu");
  game.wait(1000);
  game.run("key back");
  ASSERT_EQ(game.run("alert-press OK"), "ok");
  EXPECT_TRUE(game.platform().device.quitRequested());
  const double clock = game.platform().clock.now();
  for (const char* command : {"wait 1000", "frames 10", "tap 120 150", "scene", "get Coins", "alert", "texts",
                              "key back", "shot /tmp/never.png", "no-such-command"})
    EXPECT_EQ(game.run(command), "error: the game has quit") << command;
  EXPECT_EQ(game.platform().clock.now(), clock) << "no frame ran";
  EXPECT_EQ(game.run("quit"), "");
}

}  // namespace
}  // namespace dh::testing

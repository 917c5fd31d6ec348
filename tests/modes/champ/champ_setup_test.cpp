/*
 * Walks through the screens that lead up to a championship race, from starting or resuming one,
 * through its laps and heat draw, to the upgrades bought before the race. A test seeds a profile
 * through champGame, opens a scene, sends taps or keys as text commands, and then reads back the
 * scene, the profile keys, the images and the alert. Stored values come back with their type in
 * front, as in "number 4". A scene change is followed by a wait, so that the cross-fade is over
 * before the next tap or check.
 */
#include <gtest/gtest.h>

#include "rules/championship_start.hpp"
#include "tests/modes/champ/champ_test_support.hpp"

namespace dh::testing {
namespace {

// The runner lists an alert as title, message and buttons, each in quotes; the adjacent literals
// join into that one line, which is compared whole.
const std::string kOverwriteAlert =
    "\"Overwrite previous game?\" \"You currently have a championship running. Would you like to overwrite "
    "and "
    "start a new championship?\" \"Yes\" \"Cancel\"";

TEST(StartChamp, FirstStartHasNothingToResumeAndAsksNothing) {
  HeadlessGame game(champGame({.running = false}));
  openScene(game, "startchamp");
  ASSERT_EQ(game.scene(), "startchamp");
  const auto resume = imagesNamed(game, "images/butchamp2.png");
  // Stops the test here if the button is missing, since the next lines index the first element.
  ASSERT_EQ(resume.size(), 1u);
  EXPECT_FLOAT_EQ(resume[0].alpha, 0.3f);
  EXPECT_FLOAT_EQ(resume[0].width, 300);

  game.run(tap(champ::layout::kContinueChampionship));  // Continue championship: nothing to resume
  game.wait(500);
  EXPECT_EQ(game.scene(), "startchamp");

  game.run(tap(champ::layout::kNewChampionship));  // New championship
  // Read before the wait, so a question raised by the tap itself would be seen.
  EXPECT_EQ(game.run("alert"), "none");
  game.wait(500);
  EXPECT_EQ(game.scene(), "selectcar");
}

TEST(StartChamp, NewChampionshipAsksBeforeReplacingTheRunningOne) {
  // Points go by car: car 1 has 3, car 3 has 6 and the rest have none, which gives the later
  // checks values that a fresh championship would not hold.
  HeadlessGame game(champGame({.track = 4, .points = {3, 0, 6}}));
  openScene(game, "startchamp");
  EXPECT_FLOAT_EQ(imagesNamed(game, "images/butchamp2.png").at(0).alpha, 1);

  // Cancel closes the question and changes nothing; Continue then resumes the same event.
  game.run(tap(champ::layout::kNewChampionship));
  EXPECT_EQ(game.run("alert"), kOverwriteAlert);
  game.run("alert-press Cancel");
  game.wait(500);
  EXPECT_EQ(game.scene(), "startchamp");
  game.run(tap(champ::layout::kContinueChampionship));
  game.wait(500);
  EXPECT_EQ(game.scene(), "champstart");
  EXPECT_EQ(game.run("get ChampTrack"), "number 4");

  // Yes leads to the car selection; the old championship is kept until a car is confirmed.
  openScene(game, "startchamp");
  game.run(tap(champ::layout::kNewChampionship));
  game.run("alert-press Yes");
  game.wait(500);
  EXPECT_EQ(game.scene(), "selectcar");
  // A new championship starts at track 1 with a new draw, so finding 4 and 6 here shows that Yes
  // alone has written nothing over them.
  EXPECT_EQ(game.run("get ChampTrack"), "number 4");
  EXPECT_EQ(game.run("get ChampPoints3"), "number 6");
  EXPECT_EQ(game.run("get ChampMode"), "boolean true");
}

TEST(StartChamp, ContinueResumesTheEventOrTheFinalAndBackLeavesForTheMenu) {
  struct Case {
    int track;
    const char* scene;
  };
  // The stored track is the event to be driven next; finishing the tenth leaves it at 11, which
  // means only the final is left.
  for (const Case c : {Case{1, "champstart"}, Case{10, "champstart"}, Case{11, "champfinal"}}) {
    HeadlessGame game(champGame({.track = c.track, .paidOut = true}));
    openScene(game, "startchamp");
    game.run(tap(champ::layout::kContinueChampionship));
    game.wait(500);
    EXPECT_EQ(game.scene(), c.scene) << c.track;
    // A complete championship keeps opening the final.
    if (c.track == 11) {
      openScene(game, "startchamp");
      game.run(tap(champ::layout::kContinueChampionship));
      game.wait(500);
      EXPECT_EQ(game.scene(), "champfinal");
    }
  }
  for (const std::string leave : {kTapBack, std::string("key back")}) {
    // Each way of leaving gets a game of its own, so the second does not start from where the
    // first one ended.
    HeadlessGame game(champGame({}));
    openScene(game, "startchamp");
    game.run(leave);
    game.wait(500);
    EXPECT_EQ(game.scene(), "menu") << leave;
  }
}

TEST(ChampSettings, LapsStepAndStoreAtOnceAndContinueSetsTheChampionshipUp) {
  // One lap below the limit of 30, so a single tap reaches it and a second tap shows that the
  // count stops there.
  HeadlessGame game(champGame({.running = false, .laps = 29}));
  openScene(game, "champsettings");
  ASSERT_EQ(game.scene(), "champsettings");
  EXPECT_EQ(imagesNamed(game, "images/nolaps1.png").size(), 1u);
  EXPECT_TRUE(showsTextAnywhere(game, "29"));

  game.run("tap 292 202");  // up to the limit
  // Read straight after the tap with no wait or Continue between, which is what shows that each
  // step is stored at once.
  EXPECT_EQ(game.run("get NoLapsChamp2"), "number 30");
  EXPECT_FLOAT_EQ(imagesNamed(game, "images/butup.png").at(0).alpha, 0.5f);
  game.run("tap 292 202");  // dimmed: nothing
  EXPECT_EQ(game.run("get NoLapsChamp2"), "number 30");
  game.run("tap 188 202");
  EXPECT_EQ(game.run("get NoLapsChamp2"), "number 29");
  EXPECT_EQ(game.run("get NoLapsSingle"), "number 5");  // the single race keeps its own laps

  // Back keeps the mode as it was.
  game.run("key back");
  game.wait(500);
  EXPECT_EQ(game.scene(), "selectcar");
  EXPECT_EQ(game.run("get ChampMode"), "boolean false");

  openScene(game, "champsettings");
  game.run(kTapForward);
  game.wait(500);
  EXPECT_EQ(game.scene(), "champstart");
  EXPECT_EQ(game.run("get ChampMode"), "boolean true");
}

TEST(ChampSettings, ANewChampionshipKeepsTheLapsOfTheLastOne) {
  HeadlessGame game(champGame({.track = 7, .laps = 12}));
  // What the car selection writes when a car is confirmed for a new championship.
  rules::writeChampionshipStart(game.ctx(), 9, "");
  openScene(game, "champsettings");
  EXPECT_TRUE(showsTextAnywhere(game, "12"));
  game.run(kTapForward);
  game.wait(500);
  EXPECT_EQ(game.scene(), "champstart");
  EXPECT_EQ(game.run("get ChampTrack"), "number 1");
  EXPECT_EQ(game.run("get NoLapsChamp2"), "number 12");
}

// The heat draw of the event screen: heat k holds entries 4k-3..4k, two columns of two.
TEST(ChampStart, ShowsTheEventsTrackAndItsHeatDraw) {
  struct Case {
    int track;
    int car;
    const char* code;
    const char* prefix;
    std::vector<int> draw;
  };
  const Case cases[] = {
      {3, 5, "", "images/sprint", {5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}},
      {10, 12, "b", "images/late", {12, 7, 3, 9, 1, 11, 2, 10, 4, 8, 6, 5}},
  };
  // Panel centres of the three heats, then the offsets of the columns and the rows within a panel.
  const float panelX[] = {95, 240, 385};
  const float dx[] = {-29, 29};
  const float dy[] = {201, 233};
  for (const Case& c : cases) {
    ChampSeed seed{.car = c.car, .classCode = c.code, .track = c.track};
    seed.heats = rules::joinNumbers(c.draw);
    HeadlessGame game(champGame(seed));
    openScene(game, "champstart");
    ASSERT_EQ(game.scene(), "champstart");
    const std::string n = std::to_string(c.track);
    EXPECT_EQ(imagesNamed(game, "images/track" + n + "/track.png").size(), 1u);
    EXPECT_EQ(imagesNamed(game, "images/" + n + ".png").size(), 1u);
    EXPECT_EQ(imagesNamed(game, "images/speedway.png").size(), 1u);
    for (int k = 1; k <= 3; ++k)
      EXPECT_EQ(imagesNamed(game, "images/heat" + std::to_string(k) + ".png").size(), 1u);

    for (size_t entry = 0; entry < 12; ++entry) {
      // Entries fill a column before moving to the next: entry 6 is in panel 1, column 1, row 0,
      // so it lies at 240 + 29 = 269, 201. Positions are matched exactly, so a layout change has
      // to be repeated in these tables.
      const float x = panelX[entry / 4] + dx[(entry % 4) / 2];
      const float y = dy[entry % 2];
      EXPECT_EQ(imageAt(game, x, y, c.prefix), c.prefix + std::to_string(c.draw[entry]) + ".png") << entry;
      // The prefix fits both tile files, so the lookup returns whichever is drawn there. Entry 0
      // heads the draw and is the player's car.
      EXPECT_EQ(imageAt(game, x, y, "images/carbgc"),
                entry == 0 ? "images/carbgc2.png" : "images/carbgc.png");
    }
    // Only the player's car is on the highlighted tile.
    EXPECT_EQ(imagesNamed(game, "images/carbgc2.png").size(), 1u);
    EXPECT_EQ(imagesNamed(game, "images/carbgc.png").size(), 11u);
  }
}

TEST(ChampStart, LeadsToTheRaceSettingsTheStandingsAndTheMenuAndWritesNothing) {
  struct Case {
    std::string action;
    const char* scene;
  };
  for (const Case c :
       {Case{kTapForward, "champracesettings"}, Case{tap(champ::layout::kStandingsTop), "champstandings"},
        Case{kTapBack, "menu"}, Case{"key back", "menu"}}) {
    HeadlessGame game(champGame({.track = 6, .coins = 100}));
    // Taken before the screen opens, so a redraw made on entry would show up as well as one made
    // by the action.
    const std::string heats = game.run("get ChampHeats");
    openScene(game, "champstart");
    game.run(c.action);
    game.wait(500);
    EXPECT_EQ(game.scene(), c.scene) << c.action;
    EXPECT_EQ(game.run("get ChampTrack"), "number 6");
    EXPECT_EQ(game.run("get ChampHeats"), heats);
  }
}

TEST(ChampRaceSettings, UpgradesAreClearedOnEntryAndBackKeepsTheCoinsSpent) {
  HeadlessGame game(champGame({.coins = 7000}));
  // A leftover from an earlier race; without it the zero after entry would prove nothing.
  game.run("set EngineUpgrade number 10");
  openScene(game, "champstart");
  game.run(kTapForward);
  game.wait(500);
  ASSERT_EQ(game.scene(), "champracesettings");
  EXPECT_EQ(game.run("get EngineUpgrade"), "number 0");
  EXPECT_EQ(game.run("get TyreUpgrade"), "number 0");
  // No laps control here: the laps were set with the championship.
  EXPECT_TRUE(imagesNamed(game, "images/butup.png").empty());
  EXPECT_EQ(imagesNamed(game, "images/engine.png").at(0).x, 240);
  EXPECT_EQ(imagesNamed(game, "images/tyre.png").at(0).x, 240);

  // The upgrade costs 5000, so 7000 leaves 2000, too little for the tyre.
  game.run("tap 332 145");  // engine: bought
  EXPECT_EQ(game.run("get EngineUpgrade"), "number 10");
  EXPECT_EQ(game.run("get Coins"), "number 2000");
  game.run("tap 332 215");  // tyre: too few coins left
  EXPECT_NE(game.run("alert").find("OOPS! Not Enough Coins"), std::string::npos);
  game.run("alert-press OK");

  game.run("key back");
  game.wait(500);
  EXPECT_EQ(game.scene(), "champstart");
  // Going back gives no refund, though the upgrade itself is lost on the next entry.
  EXPECT_EQ(game.run("get Coins"), "number 2000");
  // Coming back clears the upgrade again: it has to be bought for the race it is for.
  game.run(kTapForward);
  game.wait(500);
  EXPECT_EQ(game.run("get EngineUpgrade"), "number 0");
  game.run(kTapForward);
  game.wait(500);
  EXPECT_EQ(game.scene(), "loading");
}

}  // namespace
}  // namespace dh::testing

/*
 * Drives the main menu in a headless game: it taps the positions given by the layout and reads
 * back profile values, globals, sounds, alerts and the images with their place and opacity. The
 * games built with menuFirst have adverts off, so they begin on the menu. Sets of buttons slide in
 * and out, so a tap on a set that has just been called for must be preceded by a wait. The
 * leaderboard tests also depend on time, because the sign-in answers only some time after the
 * start.
 */
#include <gtest/gtest.h>

#include "build_settings.hpp"
#include "menus/leaderboard_scores.hpp"
#include "menus/menu_layout.hpp"
#include "platform/device/device.hpp"
#include "platform/leaderboards/leaderboards.hpp"
#include "platform/native/native.hpp"
#include "race/data/game_counts.hpp"
#include "tests/support/headless_game.hpp"
#include "tests/support/taps.hpp"

namespace dh::testing {
namespace {

// A game that starts straight on the menu.
HeadlessGameOptions menuFirst(std::function<void(Profile&)> more = {}) {
  // The extra seeding is captured by value because the options outlive this call. It runs after
  // ShowAds is set, so a test can override that, and it is checked first because calling an empty
  // std::function throws.
  return {.ads = AdFill::None, .seedProfile = [more](Profile& p) {
            p.setFlag("ShowAds", false);
            if (more) more(p);
          }};
}

// Whether the listing of visible images has `file` at `at` ("x y") with opacity `alpha`.
bool shows(HeadlessGame& game, const std::string& file, const std::string& at, const std::string& alpha) {
  // The separator added at the end lets the last entry be cut out like the others, with no special
  // case for the end of the listing.
  const std::string listing = game.run("objects") + " | ";
  size_t pos = 0;
  while ((pos = listing.find(file + " " + at + " ", pos)) != std::string::npos) {
    // An entry reads file, x, y, size and opacity, parted by spaces. The two added to the lengths
    // stands for the spaces after the file and after the place, so the search starts at the size
    // and stops at the space behind it.
    const size_t sizeEnd = listing.find(' ', pos + file.size() + at.size() + 2);
    const size_t end = listing.find(" | ", sizeEnd);
    // The opacity is compared as text and in full, so "1" does not match "0.01".
    if (listing.substr(sizeEnd + 1, end - sizeEnd - 1) == alpha) return true;
    // The same image may be listed twice at one place, so the search goes on behind this entry
    // instead of giving up.
    pos = end;
  }
  return false;
}

// The space after the name ends the match at the full file name. Place and opacity do not matter
// here: an image at opacity 0.01 counts as drawn.
bool drawn(HeadlessGame& game, const std::string& file) {
  return game.run("objects").find(file + " ") != std::string::npos;
}

TEST(Menu, SettingsToggleStoreAndSaveAtOnce) {
  HeadlessGame game(menuFirst());
  ASSERT_EQ(game.scene(), "menu");
  EXPECT_NE(game.run("sounds").find("channel 2 audio/music.wav looping"), std::string::npos);
  game.run(tap(menu::kFrontSet[menu::kSettings]));  // settings
  game.wait(1000);

  // Sound off stops every channel, also sounds other than the music.
  game.platform().audio.play(game.ctx().sounds.handle(SharedSound::EngineSound), {.channel = 1, .loops = -1});
  game.run(tapAt(menu::kSoundX, menu::kSoundY));
  EXPECT_EQ(game.run("get SoundOn"), "boolean false");
  // The engine sound started on channel 1 must be gone as well, not just the music on channel 2.
  EXPECT_EQ(game.run("sounds"), "none");
  EXPECT_TRUE(shows(game, "images/butsoundoff.png", "120 150", "1"));
  game.run(tapAt(menu::kSoundX, menu::kSoundY));
  EXPECT_EQ(game.run("get SoundOn"), "boolean true");
  // Only the music is expected back when sound is switched on again.
  EXPECT_NE(game.run("sounds").find("channel 2 audio/music.wav looping"), std::string::npos);

  // Vibration: switching it on vibrates once.
  game.run(tapAt(menu::kVibeX, menu::kVibeY));
  EXPECT_EQ(game.run("get VibeOn"), "boolean false");
  // Switching off must not vibrate; the count rises to 1 only with the second tap, which switches
  // it on.
  EXPECT_EQ(game.run("vibrations"), "0");
  game.run(tapAt(menu::kVibeX, menu::kVibeY));
  EXPECT_EQ(game.run("get VibeOn"), "boolean true");
  EXPECT_EQ(game.run("vibrations"), "1");
}

TEST(Menu, DifficultyCameraAndControlsStepRoundThroughThree) {
  struct Case {
    const char* key;
    const char* image;
    const char* at;
    std::string tap;
    double stored = 3;      // any value but 1 and 2 is the race's third layout
    bool keyboard = false;  // a desktop: the controls' pictures with the keys
  };
  // The case with 7 shows that an unknown stored value is drawn as the third choice and steps to
  // 1, not to 8.
  const Case cases[] = {
      {"Difficulty", "images/butdif", "300 150", tapAt(menu::kDifficultyX, menu::kDifficultyY)},
      {"Camera", "images/camera", "300 215", tapAt(menu::kCameraX, menu::kCameraY)},
      {"ButConfig", "images/butcontrols", "300 280", tapAt(menu::kControlsX, menu::kControlsY)},
      {"ButConfig", "images/butcontrols", "300 280", tapAt(menu::kControlsX, menu::kControlsY), 7},
      {"ButConfig", "images/butcontrolskeys", "300 280", tapAt(menu::kControlsX, menu::kControlsY), 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.image) + (c.keyboard ? " on a desktop" : ""));
    // The lambda refers to the loop's case, which is fine because the game is built and gone
    // within the same pass.
    HeadlessGameOptions options = menuFirst([&](Profile& p) { p.setNumber(c.key, c.stored); });
    options.keyboard = c.keyboard;
    HeadlessGame game(options);
    game.run(tap(menu::kFrontSet[menu::kSettings]));
    game.wait(1000);
    EXPECT_TRUE(shows(game, std::string(c.image) + "3.png", c.at, "1"));
    // Starting from the third choice, four taps go once round and one further, which shows the
    // step from 3 back to 1 twice.
    const char* expected[] = {"number 1", "number 2", "number 3", "number 1"};
    for (int i = 0; i < 4; ++i) {
      game.run(c.tap);
      EXPECT_EQ(game.run(std::string("get ") + c.key), expected[i]) << c.key << " tap " << i + 1;
      // The taps i = 0, 1, 2, 3 give the values 1, 2, 3, 1, matching the list above.
      const int value = i % 3 + 1;
      // All three images stay in the listing at the same place; the chosen one has opacity 1 and
      // the other two 0.01.
      for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(
            shows(game, std::string(c.image) + std::to_string(k) + ".png", c.at, k == value ? "1" : "0.01"))
            << c.key << " image " << k;
    }
  }
}

TEST(Menu, TheControlsPicturesFollowTheControlsInUse) {
  // a phone shows the touch controls until a keyboard key is pressed; a desktop shows keys
  struct Case {
    bool keyboard;
    const char* key;  // pressed with the settings open; empty: none
    const char* shown;
  };
  const Case cases[] = {{false, "", "images/butcontrols"},
                        {false, "volumeUp", "images/butcontrols"},  // the phone's own keys
                        {false, "padA", "images/butcontrols"},
                        {false, "tab", "images/butcontrolskeys"},
                        {false, "left", "images/butcontrolskeys"},
                        {true, "", "images/butcontrolskeys"}};
  for (const Case& c : cases) {
    // The second layout is stored, so image 2 is the opaque one below, and one tap must lead to 3.
    HeadlessGameOptions options = menuFirst([](Profile& p) { p.setNumber("ButConfig", 2); });
    options.keyboard = c.keyboard;
    HeadlessGame game(options);
    game.run(tap(menu::kFrontSet[menu::kSettings]));
    game.wait(1000);
    if (*c.key) game.run(std::string("keydown ") + c.key);
    // The other family of pictures must not be drawn at all, not even at 0.01, so both are checked
    // for every layout.
    const std::string other =
        std::string(c.shown) == "images/butcontrols" ? "images/butcontrolskeys" : "images/butcontrols";
    for (int k = 1; k <= 3; ++k) {
      const std::string n = std::to_string(k);
      EXPECT_TRUE(shows(game, c.shown + n + ".png", "300 280", k == 2 ? "1" : "0.01")) << c.key << " " << k;
      EXPECT_FALSE(drawn(game, other + n + ".png")) << c.key << " " << k;
    }
    // and a tap still steps the layout, the pictures following
    game.run(tapAt(menu::kControlsX, menu::kControlsY));
    EXPECT_EQ(game.run("get ButConfig"), "number 3");
    EXPECT_TRUE(shows(game, std::string(c.shown) + "3.png", "300 280", "1")) << c.key;
  }
}

TEST(Menu, SetsSlideWithTheirDelay) {
  HeadlessGame game(menuFirst());
  // Both sets wait at x = -360, which is 480 to the left of their resting place at 120.
  game.run(tap(menu::kFrontSet[menu::kSingle]));  // single player
  game.wait(300);
  // The leaving set has moved; the coming one waits for its 300 ms delay.
  EXPECT_TRUE(shows(game, "images/butchampionship.png", "-360 150", "1"));
  // This makes 800 ms since the tap, by which time the 300 ms delay and the slide itself must be
  // over.
  game.wait(500);
  EXPECT_TRUE(shows(game, "images/butchampionship.png", "120 150", "1"));
  // A set that has left is no longer drawn: a wide window's margin would show it.
  for (const char* gone : {"images/butsingle.png", "images/butshop.png", "images/butleader.png"})
    EXPECT_FALSE(drawn(game, gone)) << gone;
  game.run(tap(menu::kRaceSet[menu::kRaceBack]));  // the race set's back
  game.wait(300);
  EXPECT_TRUE(shows(game, "images/butsingle.png", "-360 150", "1"));  // back in sight, still waiting
  game.wait(500);
  EXPECT_TRUE(shows(game, "images/butsingle.png", "120 150", "1"));
  EXPECT_FALSE(drawn(game, "images/butsinglerace.png"));
}

TEST(Menu, ButtonsSetTheModeAndOpenTheirScenes) {
  struct Case {
    std::vector<std::string> taps;
    double userId;
    const char* scene;
    const char* gameType;
  };
  // The taps are plain commands run in order, so a wait can stand among them: the race set needs
  // 800 ms to arrive before its buttons can be tapped. The online button goes by UserID: 0 leads
  // to the sign-up, the other number straight to multi.
  const Case cases[] = {
      {{tap(menu::kFrontSet[menu::kSingle]), "wait 800", tap(menu::kRaceSet[menu::kSingleRace])},
       0,
       "selectcar",
       "text \"Single\""},
      {{tap(menu::kFrontSet[menu::kSingle]), "wait 800", tap(menu::kRaceSet[menu::kChampionship])},
       0,
       "startchamp",
       "text \"Champ\""},
      {{tap(menu::kFrontSet[menu::kShop])}, 0, "selectcar", "text \"Shop\""},
      // the online button leaves GameType alone
      {{tap(menu::kFrontSet[menu::kMulti])}, 0, "signup", "absent"},
      {{tap(menu::kFrontSet[menu::kMulti])}, 81234567, "multi", "absent"},
      {{tap(menu::kFixed[menu::kMore])}, 0, "more", "absent"},
      {{tap(menu::kFixed[menu::kInfo])}, 0, "info", "absent"},
  };
  for (const auto& c : cases) {
    HeadlessGame game(menuFirst([&](Profile& p) { p.setNumber("UserID", c.userId); }));
    for (const auto& t : c.taps) game.run(t);
    EXPECT_EQ(game.scene(), c.scene);
    EXPECT_EQ(game.run("global GameType"), c.gameType) << c.scene;
  }
  // The rate button opens a page instead of a scene, so it is checked outside the table. A fresh
  // game makes the store address the only one in the list.
  HeadlessGame game(menuFirst());
  game.run(tap(menu::kFixed[menu::kRate]));
  EXPECT_EQ(game.run("urls"), settings::storeUrl);
}

TEST(Menu, BackKeyAsksBeforeQuittingInEveryState) {
  HeadlessGame game(menuFirst());
  game.run(tap(menu::kFrontSet[menu::kSettings]));  // the settings panel comes in
  game.wait(1000);
  game.run("key back");
  EXPECT_EQ(game.run("alert"),
            "\"Exit Game?\" \"Are you sure you would like to exit this game?\" \"OK\" \"Cancel\"");
  game.run("alert-press Cancel");
  EXPECT_EQ(game.run("alert"), "none");
  // Cancel must only close the alert, so that the second press of the key can ask again.
  EXPECT_FALSE(game.platform().device.quitRequested());
  EXPECT_TRUE(shows(game, "images/butsoundon.png", "120 150", "1"));  // the panel stayed
  game.run("key back");
  game.run("alert-press OK");
  EXPECT_TRUE(game.platform().device.quitRequested());
}

TEST(MenuLeaderboards, ScoreOfATrack) {
  struct Case {
    double best, noLap, expected;
  };
  // A best of 10000 stands for no lap, and the score is then the noLap value passed in. Any other
  // best is turned from seconds into milliseconds: 12.5 gives 12500. The comparison is exact, so
  // 61.07 must come out as 61070 with no fraction left.
  const Case cases[] = {{10000, 60001, 60001},
                        {10000, 600001, 600001},
                        {12.5, 60001, 12500},
                        {12.34, 600001, 12340},
                        {61.07, 60001, 61070}};
  for (const auto& c : cases) EXPECT_EQ(menu::leaderboardScore(c.best, c.noLap), c.expected) << c.best;
}

TEST(MenuLeaderboards, SignInSendsTheBestLapsThenTheButtonShowsTheBoards) {
  // "BestLap1" is the trigger of the lap records, so it is there too, as after any earlier launch.
  HeadlessGame game(menuFirst([](Profile& p) {
    // This is the value for no lap, so track 1 is sent as 60001 below, just like the tracks that
    // are not seeded.
    p.setNumber("BestLap1", 10000);
    p.setNumber("BestLap3", 12.5);
  }));
  auto& lb = game.platform().leaderboards;
  // Before the sign-in has answered, the button only asks the player to sign in.
  game.run(tap(menu::kFrontSet[menu::kLeader]));
  EXPECT_EQ(game.run("alert"),
            "\"Login Required!\" \"Please close the app and reopen it to enable Google Play Game Services\" "
            "\"Dismiss\"");
  game.run("alert-press Dismiss");
  // The refused tap must not send scores either, or the counts below would be off.
  EXPECT_TRUE(lb.submissions().empty());

  game.wait(1000);  // 500 ms, then init, login and the local player answer
  EXPECT_EQ(game.run("global GoogleInit"), "boolean true");
  EXPECT_EQ(game.run("global EventLog"), "text \"loadLocalPlayer\"");
  ASSERT_EQ(lb.submissions().size(), static_cast<size_t>(dh::kTracks));
  // Tracks count from 1 and the submissions from 0, so track 3 is at index 2 and its 12.5 seconds
  // arrive as 12500.
  for (int n = 1; n <= dh::kTracks; ++n) {
    EXPECT_EQ(lb.submissions()[static_cast<size_t>(n - 1)].first, settings::leaderboardId(n));
    EXPECT_EQ(lb.submissions()[static_cast<size_t>(n - 1)].second, n == 3 ? 12500 : 60001) << n;
  }

  game.run(tap(menu::kFrontSet[menu::kLeader]));
  // The tap shows the activity indicator first; the boards take its place within the next 500 ms.
  EXPECT_TRUE(game.platform().native.activityIndicatorShown());
  EXPECT_FALSE(lb.viewShown());
  game.wait(500);
  EXPECT_FALSE(game.platform().native.activityIndicatorShown());
  EXPECT_TRUE(lb.viewShown());
  // The button sends every track a second time, after the first ten. Index 10 is therefore track 1
  // again, now with 600001 for no lap, and index 12 is track 3 with the same 12500 as before.
  ASSERT_EQ(lb.submissions().size(), 20u);
  EXPECT_EQ(lb.submissions()[10].second, 600001);
  EXPECT_EQ(lb.submissions()[12].second, 12500);
}

TEST(MenuLeaderboards, FailedInitialisationLeavesTheButtonAskingForSignIn) {
  HeadlessGame game({.ads = AdFill::None, .leaderboardsFail = true, .seedProfile = [](Profile& p) {
                       p.setFlag("ShowAds", false);
                     }});
  game.wait(1000);
  // GoogleInit turns true even though the sign-in fails, so it does not tell whether the player is
  // signed in. The event log stops at "login" and does not reach "loadLocalPlayer", and the button
  // still asks for the sign-in.
  EXPECT_EQ(game.run("global GoogleInit"), "boolean true");
  EXPECT_EQ(game.run("global EventLog"), "text \"login\"");
  game.run(tap(menu::kFrontSet[menu::kLeader]));
  EXPECT_NE(game.run("alert").find("Login Required!"), std::string::npos);
  EXPECT_TRUE(game.platform().leaderboards.submissions().empty());
}

}  // namespace
}  // namespace dh::testing

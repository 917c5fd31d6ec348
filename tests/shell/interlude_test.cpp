/*
 * Pins down when the interlude scene "ad" and the loading screens hand over to the next scene, to
 * within one frame of the headless game's clock. The parameterised test reopens the interlude
 * under different advert fills and compares the scene just before and at the expected moment. The
 * remaining tests follow a shown advert through to its Continue button, then check which input
 * these screens ignore and what the loading screens open.
 */
#include <gtest/gtest.h>

#include "platform/motion/frame_clock.hpp"
#include "tests/support/headless_game.hpp"

namespace dh::testing {
namespace {

constexpr double kFrame = 1000.0 / 30;

// Waits until just before `ms` after the interlude opened, checks it is still there, then
// checks the next scene has come at `ms`.
void expectGoesOnAt(HeadlessGame& game, double openedAt, double ms, const std::string& next) {
  // The target is absolute, so time already spent since opening is taken off. For 500 ms, checked
  // straight after opening, this waits 466.7 ms and the wait below adds the last 33.3.
  game.wait(openedAt + ms - kFrame - game.platform().clock.now());
  EXPECT_EQ(game.scene(), "ad") << "too early, before " << ms;
  game.wait(kFrame);
  EXPECT_EQ(game.scene(), next) << "at " << ms;
}

struct InterludeCase {
  const char* name;
  AdFill fill;
  bool showAds;
  bool first;     // the first interlude since launch
  double goesOn;  // ms after opening; 0: waits for the player
};

class Interlude : public ::testing::TestWithParam<InterludeCase> {};

TEST_P(Interlude, GoesOnByItselfAtItsTime) {
  const InterludeCase& c = GetParam();
  // With ShowAds on, the game starts on the interlude; with it off, on the menu. Both starting
  // points matter to the branches below.
  HeadlessGame game({.ads = c.fill, .seedProfile = [&](Profile& p) { p.setFlag("ShowAds", c.showAds); }});
  if (!c.first) {
    // A later interlude: the first has run and the race sent us on to "results".
    if (game.scene() == "ad") game.wait(6000);
    // An advert left up, or AdShowing left true, would carry over into the interlude under test.
    game.platform().ads.closeInterstitial();
    game.ctx().globals.AdShowing = false;
    EXPECT_EQ(game.run("global AdDelay"), c.showAds ? "boolean false" : "boolean true");
    // With ShowAds off no interlude has run yet, so AdDelay still has its starting value, true.
    // Clearing it by hand puts both kinds of case in the state of a later interlude.
    game.ctx().globals.AdDelay = false;
    game.run("set-global SceneToGo text results");
  } else if (!c.showAds) {
    EXPECT_EQ(game.scene(), "menu");  // start-up skips the interlude
  }
  // Opening the scene afresh gives every case a known starting moment, even where start-up had
  // already shown it.
  game.run("open ad");
  const double opened = game.platform().clock.now();
  if (c.goesOn > 0) {
    expectGoesOnAt(game, opened, c.goesOn, c.first ? "menu" : "results");
  } else {
    // Twelve times the longest time-out in the table, 5000 ms, so a late timer would show.
    game.wait(60000);
    EXPECT_EQ(game.scene(), "ad");  // no time-out while an advert is up
  }
}

// The last argument names each test after its case. GoogleTest needs these names to be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Timings, Interlude,
                         ::testing::Values(InterludeCase{"noAdsFirst", AdFill::None, false, true, 500},
                                           InterludeCase{"noAdsLater", AdFill::None, false, false, 500},
                                           InterludeCase{"nothingComesFirst", AdFill::None, true, true, 5000},
                                           InterludeCase{"nothingComesLater", AdFill::None, true, false,
                                                         3000},
                                           InterludeCase{"failsFirst", AdFill::Fail, true, true, 5000},
                                           InterludeCase{"failsLater", AdFill::Fail, true, false, 3000},
                                           InterludeCase{"staysShown", AdFill::Fill, true, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InterludeAdvert, ContinueAppearsHalfASecondAfterTheCheckAndGoesOnWhenTapped) {
  HeadlessGame game({.ads = AdFill::Fill});
  game.wait(3000);
  EXPECT_TRUE(game.platform().ads.interstitialShown());  // requested 3000 ms after opening
  game.wait(2000);                                       // the check: the advert is up
  EXPECT_EQ(game.run("global AdShowing"), "boolean true");
  // The final 1 is part of the match, so a button that is present but hidden does not count.
  auto continueAlpha = [&] {
    return game.run("objects").find("images/butcontinue.png 240 160 180x60 1") != std::string::npos;
  };
  EXPECT_FALSE(continueAlpha());
  // Brings the clock to 466.7 ms after the check, one frame short of the half second.
  game.wait(500 - kFrame);
  EXPECT_FALSE(continueAlpha());
  game.wait(kFrame);
  EXPECT_TRUE(continueAlpha());
  EXPECT_NE(game.run("objects").find("images/load.png 240 160 150x50 0"), std::string::npos);
  // The player closes the advert, then taps Continue.
  game.platform().ads.closeInterstitial();
  EXPECT_EQ(game.run("tap 240 160"), "ok");
  EXPECT_EQ(game.scene(), "menu");
  EXPECT_TRUE(game.platform().ads.bannerShown());  // the banner goes up over the menus
  // The check's timer must not open the menu a second time.
  game.wait(5000);
  EXPECT_EQ(game.scene(), "menu");
}

TEST(InterludeAdvert, HiddenContinueTakesNoTap) {
  HeadlessGame game({.ads = AdFill::None});
  // Well short of the 5000 ms time-out, so only the tap could have changed the scene.
  game.wait(1000);
  game.run("tap 240 160");
  EXPECT_EQ(game.scene(), "ad");
}

TEST(ShellScenes, BackKeyDoesNothingOnTheInterludeAndLoadingScreens) {
  for (const char* scene : {"ad", "loading", "loading2"}) {
    HeadlessGame game({.ads = AdFill::None});
    game.run(std::string("open ") + scene);
    // Shorter than the quickest hand-over, 500 ms, so a scene change here could only come from the
    // back key.
    game.wait(100);
    EXPECT_EQ(game.run("key back"), "ok");
    EXPECT_EQ(game.scene(), scene);
    EXPECT_EQ(game.run("alert"), "none");
  }
}

TEST(ShellScenes, LoadingScreensShowTheLayoutAndOpenTheRaceAfterTwoSeconds) {
  struct Case {
    const char* scene;
    double butConfig;
    const char* picture;
    const char* race;
  };
  // ButConfig picks the picture and the scene picks the race, independently: "loading" with 2
  // shows loading2.png yet opens "game".
  const Case cases[] = {{"loading", 1, "images/loading.png", "game"},
                        {"loading", 2, "images/loading2.png", "game"},
                        {"loading", 3, "images/loading3.png", "game"},
                        {"loading2", 2, "images/loading2.png", "game2"},
                        {"loading2", 3, "images/loading3.png", "game2"}};
  for (const auto& c : cases) {
    HeadlessGame game({.ads = AdFill::None, .seedProfile = [&](Profile& p) {
                         p.setNumber("ButConfig", c.butConfig);
                         p.setFlag("ShowAds", false);
                       }});
    EXPECT_EQ(game.scene(), "menu");
    // Looped without end, the music cannot run out by itself, so silence after the race opens
    // means it was stopped.
    game.platform().audio.play(game.ctx().sounds.handle(SharedSound::MenuMusic), {.channel = 2, .loops = -1});
    game.run(std::string("open ") + c.scene);
    EXPECT_NE(game.run("objects").find(std::string(c.picture) + " 240 160 300x150"), std::string::npos)
        << c.scene;
    // A tap on the picture must not shorten the wait: the scene is still there 1966.7 ms in.
    game.run("tap 240 160");
    game.wait(2000 - kFrame);
    EXPECT_EQ(game.scene(), c.scene);
    EXPECT_TRUE(game.platform().audio.channel(2).playing);
    game.wait(kFrame);
    EXPECT_EQ(game.scene(), c.race);
    EXPECT_FALSE(game.platform().audio.channel(2).playing);  // every sound stopped
  }
}

}  // namespace
}  // namespace dh::testing

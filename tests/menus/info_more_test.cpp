/*
 * Drives the info and more screens of a headless game with text commands and reads back the scene,
 * the drawn objects, the opened addresses and the banner. Each game is built afresh inside its
 * test or loop pass, so seeded profile values and the list of opened pages do not carry over. The
 * waits are part of what is checked: a tap sent too early must do nothing, and the same tap later
 * must work. The last test needs no game and puts requests straight to the rule that judges them.
 */
#include <gtest/gtest.h>

#include "build_settings.hpp"
#include "menus/more_games_links.hpp"
#include "platform/device/device.hpp"
#include "tests/support/garage_game.hpp"
#include "tests/support/screen_boxes.hpp"

namespace dh::testing {
namespace {

// The list grows in the order of opening, and the tests compare it whole, so a page opened twice
// or out of turn fails them too. The reference must not be used after its game is gone.
const std::vector<std::string>& urls(HeadlessGame& game) {
  return game.platform().device.openedUrls();
}

TEST(Info, TheRateButtonShowsOnlyWithoutAdverts) {
  for (bool showAds : {false, true}) {
    SCOPED_TRACE(showAds);
    GarageGame game([&](Profile& p) { p.setFlag("ShowAds", showAds); });
    game.run("open info");
    game.wait(1000);
    // With adverts the button is parked 1000 to the right, at 1380, well outside the 480 wide
    // content area.
    EXPECT_FLOAT_EQ(named(game, "butrate")->x, showAds ? 1380 : 380);
    // The same spot is tapped in both passes, so the one with adverts proves that nothing there
    // opens the store page.
    game.run("tap 380 150");
    EXPECT_EQ(urls(game),
              showAds ? std::vector<std::string>{} : std::vector<std::string>{settings::storeUrl});
  }
}

TEST(Info, LinksAnswerAfter200MsAndBackAtOnce) {
  GarageGame game;
  game.run("open info");
  game.wait(100);  // the screen is fading in and takes no taps yet
  game.run("tap 380 150");
  game.run("tap 380 218");
  game.run("tap 444 218");
  // None of the three early taps may count, neither the two links nor the one that leads to the
  // more screen.
  EXPECT_TRUE(urls(game).empty());
  EXPECT_EQ(game.run("scene"), "info");
  // With the 100 ms already waited this makes exactly kCrossfadeMs since the screen was opened,
  // the first moment at which taps must work.
  game.wait(dh::SceneManager::kCrossfadeMs - 100);
  game.run("tap 380 150");
  game.run("tap 380 218");
  EXPECT_EQ(urls(game), (std::vector<std::string>{settings::storeUrl, settings::socialUrl}));
  game.run("tap 444 218");
  EXPECT_EQ(game.run("scene"), "more");

  // The first pass opens info from the more screen and the second from the menu; both ways of
  // leaving must end on the menu.
  for (const std::string leave : {kTapBack, std::string("key back")}) {
    game.run("open info");
    game.wait(dh::SceneManager::kCrossfadeMs);
    game.run(leave);
    EXPECT_EQ(game.run("scene"), "menu") << leave;
  }
}

// The words on where progress is kept (the desktop's and the browser's) and the way to the
// recovery code below them: all on the content area, the words clear of the picture, of every
// control and of one another, the button clear of every other control, and it leads there.
TEST(Info, TheProgressWordsAndTheRecoveryButtonKeepClearOfEverything) {
  constexpr Box kContent{0, 0, 480, 320};
  for (const std::string_view words : {kProgressOnComputer, kProgressInBrowser}) {
    SCOPED_TRACE(words);
    GarageGame game;
    game.platform().device.setProgressPlace(std::string(words));
    game.run("open info");
    game.wait(1000);
    std::vector<Shown> lines, others;
    for (const Shown& s : drawnObjects(game.platform().sceneLayer)) {
      // A drawn text is listed in quotes, so these are cut off and the rest is looked up in the
      // whole words: a wrapped line is one piece of them. The size check leaves out an empty text,
      // which would be found in any words.
      const bool line = s.what.size() > 2 && s.what.front() == '"' &&
                        words.find(s.what.substr(1, s.what.size() - 2)) != std::string_view::npos;
      if (line) lines.push_back(s);
      if (s.what == "images/info1.png") others.push_back(s);
    }
    // Without this the checks below would pass on an empty list. It also demands that the words
    // are broken into at least two lines.
    ASSERT_GE(lines.size(), 2u);
    std::optional<Box> button;
    for (const Shown& c : controls(game.platform().sceneLayer)) {
      // The recovery button is known by position alone: it is the control whose box holds the
      // point 356, 302, edges included, which is also the point tapped below.
      const bool recovery = c.box.x0 <= 356 && 356 <= c.box.x1 && c.box.y0 <= 302 && 302 <= c.box.y1;
      if (recovery) button = c.box;
      if (!recovery) others.push_back(c);
    }
    ASSERT_TRUE(button) << "a control where the recovery button stands";
    EXPECT_TRUE(button->within(kContent));
    for (const Shown& line : lines) {
      EXPECT_TRUE(line.box.within(kContent)) << describe(line);
      EXPECT_FALSE(line.box.overlaps(*button)) << describe(line);
      for (const Shown& other : others)
        EXPECT_FALSE(line.box.overlaps(other.box)) << describe(line) << " / " << describe(other);
      // Lines are told apart by address, since a line would overlap itself.
      for (const Shown& another : lines)
        if (&another != &line) EXPECT_FALSE(line.box.overlaps(another.box)) << describe(line);
    }
    for (const Shown& other : others) EXPECT_FALSE(button->overlaps(other.box)) << describe(other);
    game.run("tap 356 302");
    game.wait(600);
    EXPECT_EQ(game.run("scene"), "recovery");
  }
}

// The key is pressed with no wait after opening, while the arrow is tried at 400 ms, when it must
// be ignored, and again at 500 ms.
TEST(More, TheBackKeyWorksAtOnceTheArrowAfter500Ms) {
  GarageGame game;
  game.run("open more");
  game.run("key back");
  EXPECT_EQ(game.run("scene"), "menu");

  game.run("open more");
  game.wait(400);
  game.run("tap 40 160");
  EXPECT_EQ(game.run("scene"), "more");
  game.wait(100);
  game.run("tap 40 160");
  EXPECT_EQ(game.run("scene"), "menu");
}

TEST(More, LeavingBringsTheBannerBackOnlyWithAdverts) {
  for (bool showAds : {false, true}) {
    SCOPED_TRACE(showAds);
    HeadlessGame game(
        {.ads = AdFill::Fill, .seedProfile = [&](Profile& p) { p.setFlag("ShowAds", showAds); }});
    // The launch interlude waits, after its advert, for the player to close it and go on.
    game.wait(6000);
    game.platform().ads.closeInterstitial();
    // The tap is sent only if the interlude is still up, as it would otherwise land on whatever
    // the menu has at that spot.
    if (game.scene() == "ad") game.run("tap 240 160");
    game.wait(1000);
    ASSERT_EQ(game.run("scene"), "menu");
    EXPECT_EQ(game.platform().ads.bannerShown(), showAds);  // the interlude's banner
    game.run("open more");
    EXPECT_FALSE(game.platform().ads.bannerShown());
    game.wait(1000);
    // The value 2 is a marker: leaving with adverts must set it back to 1, and leaving without
    // them must not touch it.
    game.run("set-global AdType number 2");
    game.run("key back");
    game.wait(1000);
    EXPECT_EQ(game.platform().ads.bannerShown(), showAds);
    EXPECT_EQ(game.run("global AdType"), showAds ? "number 1" : "number 2");
  }
}

TEST(More, ThePanelOpensThePageAndAFailedLoadLeavesTheErrorText) {
  GarageGame game;
  game.run("open more");
  game.wait(1000);
  EXPECT_EQ(textOf(game, "address")->text(), settings::moreGamesUrl);
  // The error text exists from the start, fully transparent, so its opacity is what tells whether
  // it is shown.
  EXPECT_FLOAT_EQ(named(game, "error")->alpha, 0);
  game.run("tap 280 205");
  EXPECT_EQ(urls(game), std::vector<std::string>{settings::moreGamesUrl});
  EXPECT_NE(named(game, "webview"), nullptr);

  // A browser that cannot open the page: the view goes, the error fades in after a pause.
  game.platform().device.setUrlOpener([](const std::string&) { return false; });
  game.run("tap 280 205");
  game.wait(100);
  EXPECT_EQ(named(game, "webview"), nullptr);
  EXPECT_EQ(game.run("texts").find("Oops!"), std::string::npos);  // still transparent
  game.wait(1000);
  EXPECT_FLOAT_EQ(named(game, "error")->alpha, 1);
  EXPECT_TRUE(hasText(game, "Oops! Cannot load the page."));
  EXPECT_TRUE(hasText(game, "a active data connection"));
  game.run("tap 40 160");
  EXPECT_EQ(game.run("scene"), "menu");
}

// The rule gives three answers: whether the view goes on loading, which store page to open if any,
// and whether to show the error.
TEST(MorePageRule, AppLinksOpenStorePagesAndFailuresStopTheView) {
  using moregames::judgeRequest;
  const std::string scheme(moregames::kAppLinkScheme);
  const std::string prefix(moregames::kPackagePrefix);

  // The last character after the scheme is dropped and the package prefix put in front, so "abcX"
  // leads to the store page of the prefix followed by "abc".
  const auto app = judgeRequest({.url = scheme + ":abcX"});
  EXPECT_TRUE(app.load);
  ASSERT_TRUE(app.storePage.has_value());
  EXPECT_EQ(*app.storePage, moregames::storePageOf(prefix + "abc"));
  EXPECT_EQ(moregames::storePageOf(settings::storeId), settings::storeUrl);

  const auto page = judgeRequest({.url = "https://durnholt.example/apps/other"});
  EXPECT_TRUE(page.load);
  EXPECT_FALSE(page.storePage.has_value());
  EXPECT_FALSE(page.showError);

  // The address is the same app link as above, which shows that a failure outranks it: no loading
  // and no store page, only the error.
  const auto failed = judgeRequest({.url = scheme + ":abcX", .isError = true});
  EXPECT_FALSE(failed.load);
  EXPECT_TRUE(failed.showError);
  EXPECT_FALSE(failed.storePage.has_value());

  // What a page puts after the scheme never becomes a path or a query of the store address.
  for (const std::string& bad : {scheme + ":", scheme + ":X", scheme + ":../../evilX", scheme + ":a?b=cX"}) {
    // The first two leave an empty name, ":X" because its one character is the dropped one. The
    // others hold characters of a path or a query. All four still load but name no store page.
    const auto v = judgeRequest({.url = bad});
    EXPECT_TRUE(v.load) << bad;
    EXPECT_FALSE(v.storePage.has_value()) << bad;
  }
}

}  // namespace
}  // namespace dh::testing

// Every screen in windows of every shape from 4:3 to 21:9: what lies outside the content area
// never shows in the margins, dimming covers the margins too, and the banner keeps clear of
// every control.
#include <gtest/gtest.h>

#include "menus/menu_layout.hpp"
#include "platform/display/letterbox.hpp"
#include "platform/platform.hpp"
#include "shell/adverts.hpp"
#include "tests/support/headless_game.hpp"
#include "tests/support/screen_boxes.hpp"
#include "tests/support/taps.hpp"

namespace dh::testing {
namespace {

// A tablet, a wide phone, a wider phone and a 21:9 desktop screen, and the content area's own
// shape.
const WindowSize kWindows[] = {{1024, 768}, {1280, 720}, {844, 390}, {2560, 1080}, {960, 640}};
constexpr Box kContent{0, 0, 480, 320};

std::string named(const WindowSize& w) {
  return std::to_string(w.width) + "x" + std::to_string(w.height);
}

Box screenBox(HeadlessGame& game) {
  const Letterbox& fit = game.platform().screen.fit();
  return {fit.left(), fit.top(), fit.right(), fit.bottom()};
}

HeadlessGameOptions inWindow(const WindowSize& w, AdFill ads = AdFill::None) {
  return {.ads = ads, .seedProfile = [](Profile& p) { p.setFlag("ShowAds", false); }, .window = w};
}

// What is drawn wholly outside the content area yet on the screen: it shows in a margin.
std::vector<std::string> inTheMargins(HeadlessGame& game) {
  std::vector<std::string> out;
  const Box screen = screenBox(game);
  for (const Shown& s : drawnObjects(game.platform().sceneLayer)) {
    if (s.alpha <= 0.02f) continue;  // the stacks' hidden values, kept tappable
    if (!s.box.overlaps(kContent) && s.box.overlaps(screen)) out.push_back(describe(s));
  }
  return out;
}

TEST(ScreenEdges, NothingOutsideTheContentAreaShowsInTheMargins) {
  for (const WindowSize& w : kWindows) {
    for (const std::string& name : registeredScenes()) {
      if (name == "game" || name == "game2") continue;  // a race shows its world to the screen's edges
      HeadlessGame game(inWindow(w));
      game.run("open " + name);
      game.wait(1500);
      EXPECT_EQ(inTheMargins(game), std::vector<std::string>{}) << name << " at " << named(w);
    }
    // the menu's sets and its settings panel take turns: each in turn, the others away
    HeadlessGame game(inWindow(w));
    game.run("open menu");
    game.wait(1000);
    for (const auto& step :
         {tap(menu::kFrontSet[menu::kSettings]), tapAt(menu::kPanelBackX, menu::kPanelBackY),
          tap(menu::kFrontSet[menu::kSingle])}) {
      game.run(step);
      game.wait(1000);
      EXPECT_EQ(inTheMargins(game), std::vector<std::string>{}) << step << " at " << named(w);
    }
  }
}

TEST(ScreenEdges, AMarginTakesNoTapForAControlThatWaitsOffTheScreen) {
  // on a 21:9 screen the waiting settings panel's Controls button lay in the left margin
  for (const WindowSize& w : kWindows) {
    HeadlessGame game(inWindow(w));
    game.run("open menu");
    game.wait(1000);
    const Box screen = screenBox(game);
    for (float x = screen.x0 + 2; x < 0; x += 10) {
      for (float y = 10; y < 320; y += 20) game.run(tapAt(x, y));
    }
    game.wait(1000);
    EXPECT_EQ(game.run("get ButConfig"), "number 1") << named(w);
    EXPECT_EQ(game.run("get Difficulty"), "number 2") << named(w);
    EXPECT_EQ(game.run("get Camera"), "number 2") << named(w);
    EXPECT_EQ(game.run("get SoundOn"), "boolean true") << named(w);
    EXPECT_EQ(game.scene(), "menu") << named(w);
  }
}

TEST(ScreenEdges, DimmingCoversTheWholeScreen) {
  for (const WindowSize& w : kWindows) {
    HeadlessGame game(inWindow(w));
    game.run("open menu");
    game.wait(1000);
    game.run("key back");  // "Exit Game?"
    game.wait(500);
    ASSERT_NE(game.run("alert"), "none");
    bool covered = false;
    for (const Shown& s : drawnObjects(game.platform().nativeLayer))
      covered = covered || (s.what == "shade (rect)" && screenBox(game).within(s.box));
    EXPECT_TRUE(covered) << named(w);
    game.run("alert-press Cancel");

    // the race's pause panel shades the race to the screen's edges
    game.run("open loading");
    game.wait(2500);
    game.run("autopilot on");
    game.wait(9000);
    game.run("key back");
    game.wait(200);
    covered = false;
    for (const Shown& s : drawnObjects(game.platform().sceneLayer))
      covered = covered || (s.what == "? (rect)" && s.alpha > 0.6f && screenBox(game).within(s.box));
    EXPECT_TRUE(covered) << "pause panel at " << named(w);
  }
}

// The banner's box when it is up and drawn.
std::optional<Box> bannerBox(HeadlessGame& game) {
  for (const Shown& s : drawnObjects(game.platform().adLayer))
    if (s.what == "? (rect)") return s.box;
  return std::nullopt;
}

std::vector<std::string> controlsUnder(HeadlessGame& game, const Box& banner) {
  std::vector<std::string> out;
  for (const Shown& c : controls(game.platform().sceneLayer))
    if (c.box.overlaps(banner)) out.push_back(describe(c));
  return out;
}

TEST(ScreenEdges, TheBannerKeepsClearOfEveryControl) {
  int shown = 0, asked = 0;
  for (const WindowSize& w : kWindows) {
    for (const std::string& name : registeredScenes()) {
      HeadlessGame game(inWindow(w, AdFill::Fill));
      game.run("open " + name);
      game.wait(1500);
      showAd(game.ctx(), "banner");
      game.wait(100);
      ++asked;
      const std::optional<Box> banner = bannerBox(game);
      if (!banner) continue;  // no place on this screen is free of controls
      ++shown;
      EXPECT_TRUE(banner->within(screenBox(game))) << name << " at " << named(w);
      EXPECT_EQ(controlsUnder(game, *banner), std::vector<std::string>{}) << name << " at " << named(w);
    }
  }
  // the banner finds a place on nearly every screen
  EXPECT_GE(shown, asked * 9 / 10);
}

// What the screen shows under the banner: its pictures, texts and panels, apart from the
// ground that fills the screen (a background, a shade).
std::vector<std::string> picturesUnder(HeadlessGame& game, const Box& banner) {
  std::vector<std::string> out;
  for (const Shown& s : drawnObjects(game.platform().sceneLayer)) {
    const float area = (s.box.x1 - s.box.x0) * (s.box.y1 - s.box.y0);
    if (s.alpha > 0.02f && area < 480 * 320 / 2 && s.box.overlaps(banner)) out.push_back(describe(s));
  }
  return out;
}

// The banner asked for over a scene once it is open: its box, when it is drawn.
std::optional<Box> bannerOver(HeadlessGame& game, const std::string& scene) {
  game.run("open " + scene);
  game.wait(1500);
  showAd(game.ctx(), "banner");
  game.wait(100);
  return bannerBox(game);
}

// A phone's banner is 320 x 50 of the screen's own pixels on every screen and shape from 4:3
// to 21:9 (on a window of the content's own 480 x 320 it is 320 x 50 units). The results of a
// single race keep their trophy, their title and their panels clear of it at every shape.
TEST(ScreenEdges, TheBannerHasAPhonesSizeAndLeavesTheResultsPicturesFree) {
  for (const WindowSize& w : kWindows) {
    for (const std::string& name : registeredScenes()) {
      HeadlessGame game(inWindow(w, AdFill::Fill));
      const std::optional<Box> banner = bannerOver(game, name);
      ASSERT_TRUE(banner) << name << " at " << named(w);
      const float scale = game.platform().screen.fit().scale;
      EXPECT_NEAR((banner->x1 - banner->x0) * scale, 320, 0.5) << name << " at " << named(w);
      EXPECT_NEAR((banner->y1 - banner->y0) * scale, 50, 0.5) << name << " at " << named(w);
      if (name == "results") EXPECT_EQ(picturesUnder(game, *banner), std::vector<std::string>{}) << named(w);
    }
  }
  HeadlessGame game(inWindow({480, 320}, AdFill::Fill));
  const std::optional<Box> banner = bannerOver(game, "menu");
  ASSERT_TRUE(banner);
  EXPECT_NEAR(banner->x1 - banner->x0, 320, 0.5);
  EXPECT_NEAR(banner->y1 - banner->y0, 50, 0.5);
}

TEST(ScreenEdges, TheBannerFollowsTheWindowsNewShape) {
  const WindowSize shapes[] = {{1024, 768}, {844, 390}, {2560, 1080}, {1024, 768}};
  HeadlessGame game(inWindow(shapes[0], AdFill::Fill));
  game.run("open menu");
  game.wait(1000);
  showAd(game.ctx(), "banner");
  for (const WindowSize& w : shapes) {
    game.run("window " + named(w));
    game.wait(100);
    const std::optional<Box> banner = bannerBox(game);
    ASSERT_TRUE(banner) << named(w);
    EXPECT_TRUE(banner->within(screenBox(game))) << named(w);
    EXPECT_EQ(controlsUnder(game, *banner), std::vector<std::string>{}) << named(w);
  }
}

TEST(ScreenEdges, TheBannerOverAPausedRaceLeavesItsPauseButtonFree) {
  for (const WindowSize& w : kWindows) {
    HeadlessGame game(
        {.ads = AdFill::Fill, .seedProfile = [](Profile& p) { p.setFlag("ShowAds", true); }, .window = w});
    game.run("open loading");
    game.wait(2500);
    game.run("autopilot on");
    game.wait(9000);
    game.run("key back");  // pause: the banner comes up
    game.wait(200);
    const std::optional<Box> banner = bannerBox(game);
    ASSERT_TRUE(banner) << named(w);
    EXPECT_EQ(controlsUnder(game, *banner), std::vector<std::string>{}) << named(w);
    // the race's own pause button (top left) resumes, not the advert
    const Letterbox& fit = game.platform().screen.fit();
    game.run(tapAt(20, fit.top() + 20));
    EXPECT_EQ(game.run("urls"), "none") << named(w);
  }
}

}  // namespace
}  // namespace dh::testing

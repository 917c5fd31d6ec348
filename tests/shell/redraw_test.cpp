#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "menus/menu_layout.hpp"
#include "tests/support/headless_game.hpp"
#include "tests/support/taps.hpp"

namespace dh::testing {
namespace {

// Whether the picture changed over the next n frames (against the one before them).
bool changesWithin(HeadlessGame& game, int frames) {
  const uint64_t before = game.platform().stage.drawState();
  for (int i = 0; i < frames; ++i) {
    game.run("frames 1");
    if (game.platform().stage.drawState() != before) return true;
  }
  return false;
}

HeadlessGameOptions menuFirst() {
  return {.ads = AdFill::None, .seedProfile = [](Profile& p) { p.setFlag("ShowAds", false); }};
}

// The window draws again only when the display tree's picture changed, so a real screen at
// rest must keep the same picture, and every way a screen changes must show.
TEST(Redraw, TheMenuAtRestKeepsItsPictureAndEveryChangeShows) {
  HeadlessGame game(menuFirst());
  ASSERT_EQ(game.scene(), "menu");
  game.wait(3000);  // the opening slides are over
  EXPECT_FALSE(changesWithin(game, 90)) << "the menu at rest";

  game.run(tap(menu::kFrontSet[menu::kSettings]));  // settings: the sets slide
  EXPECT_TRUE(changesWithin(game, 1)) << "a transition step";
  game.wait(2000);
  EXPECT_FALSE(changesWithin(game, 60)) << "the settings set at rest";

  const uint64_t soundOn = game.platform().stage.drawState();
  game.run(tapAt(menu::kSoundX, menu::kSoundY));  // sound off: the button shows its other picture at once
  game.run("frames 1");
  EXPECT_NE(game.platform().stage.drawState(), soundOn) << "tap feedback";
  EXPECT_FALSE(changesWithin(game, 60));
}

TEST(Redraw, ACountUpByTimerShowsAndRestsWhenDone) {
  HeadlessGame game(menuFirst());
  game.run("set Coins number 1200");
  game.run("set singleresult text 7,3,12,5");
  game.run("set UnpaidRace text results");  // as the race leaves it at the finish
  game.run("set-global NewBestLap boolean true");
  game.run("set-global CarTyper text \"\"");
  game.run("open results");
  game.wait(600);  // the fade-in is over; the coins count up on a timer
  EXPECT_TRUE(changesWithin(game, 3)) << "a timer-driven count-up";
  game.wait(8000);
  EXPECT_FALSE(changesWithin(game, 60)) << "the results at rest";
}

std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Drawing less (leaving out what lies off the picture, copying opaque pictures instead of
// blending them) must not draw differently: each screen, drawn both ways, pixel for pixel.
TEST(Redraw, TheCheaperDrawingGivesThePlainDrawingsPixels) {
  struct Case {
    const char* screen;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {"menu", {}},
      {"car selection",
       {tap(menu::kFrontSet[menu::kSingle]), "wait 1000", tap(menu::kRaceSet[menu::kSingleRace]),
        "wait 1500"}},
      {"race mid-corner",
       {"set TrackID number 2", "set NoLapsSingle number 3", "open game", "wait 1500", "autopilot on",
        "wait 7000"}},
      {"results",
       {"set singleresult text 7,3,12,5", "set-global CarTyper text \"\"", "open results", "wait 900"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    HeadlessGame game(menuFirst());
    game.wait(3000);
    for (const auto& step : c.steps) game.run(step);
    for (int scale : {1, 2}) {
      const auto plain = game.dataDir() / "plain.png", cheap = game.dataDir() / "cheap.png";
      game.screen().setPlainDrawing(true);
      ASSERT_TRUE(game.screen().shot(plain, scale));
      game.screen().setPlainDrawing(false);
      ASSERT_TRUE(game.screen().shot(cheap, scale));
      const std::string a = fileBytes(plain), b = fileBytes(cheap);
      ASSERT_GT(a.size(), 1000u);
      EXPECT_TRUE(a == b) << "scale " << scale;
    }
  }
}

}  // namespace
}  // namespace dh::testing

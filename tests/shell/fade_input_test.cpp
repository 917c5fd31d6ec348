// A screen takes no taps until it has faded in, and the main menu never brings two sets of
// controls in at once, however quickly the player taps.
#include <gtest/gtest.h>

#include "menus/menu_layout.hpp"
#include "tests/support/garage_game.hpp"

namespace dh::testing {
namespace {

const std::string& kForward = kTapForward;  // Continue on the car and track selections
constexpr int kFadeFrames = 12;             // the cross-fade's 400 ms

TEST(FadeIn, QuickTapsOnContinueOpenOnlyTheNextScreen) {
  const struct {
    std::vector<int> gaps;  // frames between the taps on Continue
    const char* reached;
  } cases[] = {
      {{0}, "selecttrack"},
      {{1}, "selecttrack"},
      {{kFadeFrames - 1}, "selecttrack"},
      {{0, 3}, "selecttrack"},  // three quick taps: no race on a track never chosen
      {{4, kFadeFrames - 5}, "selecttrack"},
      {{kFadeFrames + 1}, "racesettings"},  // once the track selection has faded in it answers
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.gaps));
    GarageGame game;
    openWith(game, "selectcar", "Single");
    ASSERT_EQ(game.run(kForward), "ok");
    for (int gap : c.gaps) {
      game.run("frames " + std::to_string(gap));
      ASSERT_EQ(game.run(kForward), "ok");
    }
    game.wait(2000);
    EXPECT_EQ(game.scene(), c.reached);
  }
}

// Where each of the menu's sets rests once every slide has ended: true when at home.
struct Sets {
  bool front, race, settings;
  bool operator==(const Sets&) const = default;
};

float xOfImage(HeadlessGame& game, const std::string& file) {
  Node* n = findNode(currentView(game), [&](const Node& node) {
    auto* img = dynamic_cast<const Image*>(&node);
    return img && img->file == file;
  });
  return n ? n->x : NAN;
}

Sets restingSets(HeadlessGame& game) {
  using namespace menu;
  bool front = true, race = true;
  for (const Control& c : kFrontSet)
    front = front && xOfImage(game, "images/" + std::string(c.image) + ".png") == c.homeX;
  for (const Control& c : kRaceSet) {
    // the race set's back shares its picture with the settings panel's back
    if (c.image == "butback") continue;
    race = race && xOfImage(game, "images/" + std::string(c.image) + ".png") == c.homeX;
  }
  Node* panel = named(game, "settings");
  return {front, race, panel && panel->x == 0};
}

TEST(MenuSlides, TwoSetsNeverComeInAtOnce) {
  using namespace menu;
  const std::string single = tap(kFrontSet[kSingle]), settings = tap(kFrontSet[kSettings]),
                    raceBack = tap(kRaceSet[kRaceBack]);
  const struct {
    const char* what;
    std::vector<std::string> steps;  // taps, "frames N" and "wait MS"
    Sets settled;
  } cases[] = {
      {"single player, then settings while the front set slides away",
       {single, "frames 3", settings},
       {false, true, false}},
      {"settings, then single player while the front set slides away",
       {settings, "frames 3", single},
       {false, false, true}},
      {"single player, back, then settings while the race set slides away",
       {single, "wait 1000", raceBack, "frames 4", settings},
       {true, false, false}},
      {"single player, back, and settings once the front set is home",
       {single, "wait 1000", raceBack, "wait 1000", settings},
       {false, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GarageGame game;
    game.run("open menu");
    game.wait(1000);
    ASSERT_EQ(restingSets(game), (Sets{true, false, false}));
    for (const auto& step : c.steps) ASSERT_EQ(game.run(step), "ok");
    game.wait(2000);
    EXPECT_EQ(restingSets(game), c.settled);
  }
}

}  // namespace
}  // namespace dh::testing

// Money on screen: any balance up to 2^53 shows whole and grouped inside the coin panel, the
// reward lines fit their panels, and a result of any length stays on the screen.
#include <gtest/gtest.h>

#include "modes/champ/champ_layout.hpp"
#include "shell/profile_keys.hpp"
#include "shell/profile_keys_champ.hpp"
#include "shell/shared_functions.hpp"
#include "tests/support/garage_game.hpp"

namespace dh::testing {
namespace {

// The right end of a text as drawn (anchored at its left edge or at its centre).
float rightEdge(HeadlessGame& game, const Text& text) {
  // Measured with the stage's own text measurer in the text's current style, so the width follows
  // the font size the panel really ended up with.
  const float width = game.platform().stage.textMeasure().measure(text.text(), text.style()).x;
  // Every anchor but Left counts as the centre: a text 40 wide at x 100 ends at 140 when anchored
  // left and at 120 otherwise. A right-anchored text would need a case of its own.
  return text.anchor == Anchor::Left ? text.x + width : text.x + width / 2;
}

TEST(MoneyDisplay, EveryBalanceShowsWholeAndGroupedInsideThePanel) {
  const struct {
    double coins;
    const char* shown;
  } cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {12345678, "12,345,678"},
      {1e15, "1,000,000,000,000,000"},
      {9007199254740991.0, "9,007,199,254,740,991"},
      {9007199254740992.0, "9,007,199,254,740,992"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(comma_value(c.coins), c.shown);
    // The balance goes into the profile before the menu opens, and each case has its own game, so
    // no panel keeps a size fitted to an earlier balance.
    GarageGame game([&](Profile& p) { p.set(keys::kCoins, c.coins); });
    game.run("open menu");
    game.wait(1000);
    auto* panel = dynamic_cast<Text*>(named(game, "coins"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(), c.shown);
    EXPECT_GE(panel->x, 400 + 7.5f) << "right of the coin";
    EXPECT_LE(rightEdge(game, *panel), kContentWidth) << "inside the screen and the panel";
    // The fit may not be bought with unreadable digits: a long balance still has to keep a font
    // size of at least 5.
    EXPECT_GE(panel->style().size, 5.0f);
  }
  EXPECT_EQ(numberText(1e15), "1000000000000000");
  // A payment on the most coins counts up to them and no further.
  GarageGame game([](Profile& p) {
    // Only 100 coins of room are left, so a larger payment has to stop at the maximum instead of
    // adding in full.
    p.set(keys::kCoins, keys::kMostCoins - 100);
    p.set(keys::kSingleResult, "1,2,3,4");
    p.set(keys::kUnpaidRace, "results");
  });
  game.run("set-global CarTyper text \"\"");
  game.run("open results");
  game.wait(3000);
  EXPECT_EQ(game.profile().amount(keys::kCoins), keys::kMostCoins);
  auto* panel = dynamic_cast<Text*>(named(game, "coins"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->text(), "9,007,199,254,740,992");
}

TEST(MoneyDisplay, TheChampionshipRewardLinesFitTheirPanel) {
  for (int difficulty : {1, 2, 3}) {
    GarageGame game([&](Profile& p) {
      p.set(keys::kDifficulty, difficulty);
      p.set(keys::kChampMode, true);
      p.set(keys::kChampCar, 5);
      p.set(keys::kChampTrack, 3);
      p.set(keys::kChampHeats, "5,1,2,3,4,6,7,8,9,10,11,12");
      p.set(keys::kSingleResult, "1,5,2,3");
    });
    game.run("open champresults");
    game.wait(1000);
    using namespace champ::layout;
    // Counted so that the width checks below cannot pass by finding no line at all.
    int lines = 0;
    for (const auto& child : currentView(game).children()) {
      auto* t = dynamic_cast<Text*>(child.get());
      // The reward lines are told from the screen's other texts by their colon; a reworded line
      // without one would drop out and fail the count.
      if (!t || t->text().find(':') == std::string::npos) continue;
      ++lines;
      const float width = game.platform().stage.textMeasure().measure(t->text(), t->style()).x;
      EXPECT_LE(width, kRewardPanelWidth - 20) << t->text();
      // The x of a line is taken as its centre, as is that of the panel, so half a width is
      // subtracted on both sides to compare left edges.
      EXPECT_GE(t->x - width / 2, kRewardPanel.x - kRewardPanelWidth / 2) << t->text();
    }
    EXPECT_EQ(lines, 3) << difficulty;
  }
}

TEST(MoneyDisplay, AResultOfTwelveStaysOnTheScreen) {
  for (const char* result : {"7,3,12,5", "1,2,3,4,5,6,7,8,9,10,11,12"}) {
    SCOPED_TRACE(result);
    GarageGame game([&](Profile& p) { p.set(keys::kSingleResult, result); });
    game.run("set-global CarTyper text \"\"");
    game.run("open results");
    game.wait(1000);
    int rows = 0;
    for (const auto& child : currentView(game).children()) {
      auto* img = dynamic_cast<Image*>(child.get());
      // Only files whose path begins with "images/cup" are rows of the order; the picture named
      // "placecup" is not one and would make the count one too high.
      if (!img || img->file.find("images/cup") != 0 || img->name == "placecup") continue;
      ++rows;
      EXPECT_GE(img->y - img->height / 2, 100) << img->file << " within the order panel";
      EXPECT_LE(img->y + img->height / 2, 260) << img->file;
    }
    // One cup picture for each entry of the result, 4 and then 12, so a long list may not fit by
    // leaving rows out.
    EXPECT_EQ(rows, static_cast<int>(splitit(result, ",").size()));
  }
}

}  // namespace
}  // namespace dh::testing

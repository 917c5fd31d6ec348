/*
 * Checks the end of a championship: the final screen, which pays for the player's rank, and the
 * standings, which can be opened from it. The games are seeded by champGame with points per car
 * and a track number, where 11 stands for all ten events raced. The final pays on its first
 * showing, stores that at once and only then counts it up on screen with a looping beep. Once
 * ChampPayout is set, later showings give the closing words instead.
 */
#include <gtest/gtest.h>

#include "modes/champ/champ_rules.hpp"
#include "rules/place_words.hpp"
#include "shell/shared_functions.hpp"
#include "tests/modes/champ/champ_test_support.hpp"

namespace dh::testing {
namespace {

// The closing words as shown, their lines joined again.
std::string closingText(HeadlessGame& game) {
  std::string joined;
  for (const ShownText& t : shownTexts(game)) {
    // Position is what separates the closing words from other texts on the screen.
    if (t.x != 352) continue;  // the lines are centred in the right-hand panel
    // The space goes only between lines, so the result matches the whole sentence wherever it was
    // wrapped.
    joined += (joined.empty() ? "" : " ") + t.text;
  }
  return joined;
}

// Points by car index for a final in which the player's car `car` ends at `rank`: the cars
// ranked above it have more points, those below fewer, all distinct.
std::array<int, 12> pointsForRank(int car, int rank) {
  // For car 5 at rank 3, cars 1 and 2 get 30 and 29, cars 3 and 4 get 13 and 12, car 5 gets 18,
  // and cars 6 to 12 get 11 down to 5. Those above never fall under 20 and those below never pass
  // 15, so the 18 holds its rank for any rank from 1 to 12.
  std::array<int, 12> points{};
  int placed = 0;
  for (int c = 1; c <= 12; ++c) {
    // The player's car does not advance `placed`, which counts only the rivals already given
    // points.
    if (c == car) {
      points[static_cast<size_t>(c - 1)] = 18;
      continue;
    }
    // within the 30 points a car can win in ten events
    points[static_cast<size_t>(c - 1)] = placed < rank - 1 ? 30 - placed : 15 - placed;
    ++placed;
  }
  return points;
}

// The cases cover the four wordings, by rank, and three car classes whose champion title or code
// differs.
TEST(ChampFinal, PaysOnceForTheRankAndThenShowsTheClosingWords) {
  const std::string again = "Give it another go to see if you can win the championship!";
  struct Case {
    int car;
    const char* code;
    int rank;
    int payout;
    std::string message;
  };
  const Case cases[] = {
      {5, "", 1, 20000, "Fantastic! You are the Speedway Champion"},
      {2, "s", 1, 20000, "Fantastic! You are the Midget Car Champion"},
      {9, "", 3, 17000, "Congratulations! " + again},
      {7, "b", 6, 12500, "Well Done! " + again},
      {12, "m", 12, 3500, "Unlucky! " + again},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    HeadlessGame game(champGame({.car = c.car,
                                 .classCode = c.code,
                                 .track = 11,
                                 .points = pointsForRank(c.car, c.rank),
                                 .coins = 1200}));
    openScene(game, "champfinal");
    ASSERT_EQ(game.scene(), "champfinal");
    // Read before any counting is waited for: the full payout must be in the profile as soon as
    // the scene is open.
    EXPECT_EQ(game.run("get Coins"), "number " + std::to_string(1200 + c.payout));
    EXPECT_EQ(game.run("get ChampPayout"), "boolean true");
    EXPECT_EQ(imageAt(game, 80, 196, "images/cup"), "images/cup" + std::to_string(c.rank) + ".png");
    EXPECT_EQ(imagesNamed(game, "images/complete.png").size(), 1u);
    EXPECT_TRUE(showsTextAnywhere(game, rules::placeWord(c.rank) + " Place Payout:"));
    EXPECT_NE(game.run("sounds").find("channel 5 audio/beep.mp3 looping"), std::string::npos);

    // One line counted 100 a frame; it ends exactly on the stored total.
    game.run("frames " + std::to_string(c.payout / 100 + 2));
    EXPECT_TRUE(showsText(game, comma_value(1200.0 + c.payout), "415 70")) << game.run("texts");
    EXPECT_EQ(game.run("sounds").find("channel 5"), std::string::npos);

    // Any later showing pays nothing and closes with the words for the rank.
    openScene(game, "champstandings");
    openScene(game, "champfinal");
    EXPECT_EQ(game.run("get Coins"), "number " + std::to_string(1200 + c.payout));
    EXPECT_EQ(closingText(game),
              "The championship is complete! you placed " + rules::placeWord(c.rank) + ". " + c.message);
    EXPECT_EQ(game.run("sounds").find("channel 5"), std::string::npos);
  }
}

// Three ways out while the count still runs: the back button, the device key and the forward
// button to the standings.
TEST(ChampFinal, LeavingDuringTheCountKeepsThePayoutAndStopsTheBeep) {
  struct Case {
    std::string action;
    const char* scene;
  };
  for (const Case c :
       {Case{kTapBack, "menu"}, Case{"key back", "menu"}, Case{kTapForward, "champstandings"}}) {
    HeadlessGame game(champGame({.car = 5, .track = 11, .points = pointsForRank(5, 1)}));
    openScene(game, "champfinal");
    game.run(c.action);
    // Checked before the wait, so the beep must stop with the action itself and not when the next
    // scene has arrived.
    EXPECT_EQ(game.run("sounds").find("channel 5"), std::string::npos) << c.action;
    game.wait(500);
    EXPECT_EQ(game.scene(), c.scene);
    EXPECT_EQ(game.run("get Coins"), "number 20000");
  }
}

// Takes the round trip by taps, where the first test opens the scenes directly. Rank 4 pays
// 15,500, once.
TEST(ChampFinal, StandingsAndBackShowTheClosingWordsAndPayNothingMore) {
  HeadlessGame game(champGame({.car = 5, .track = 11, .points = pointsForRank(5, 4), .coins = 0}));
  openScene(game, "champfinal");
  game.run(kTapForward);
  game.wait(500);
  ASSERT_EQ(game.scene(), "champstandings");
  game.run(kTapBack);
  game.wait(500);
  ASSERT_EQ(game.scene(), "champfinal");
  EXPECT_EQ(game.run("get Coins"), "number 15500");
  EXPECT_FALSE(showsTextAnywhere(game, "4th Place Payout:"));
  // rfind from position 0 matches only at the start, so this is a prefix test and leaves the rest
  // of the words open.
  EXPECT_EQ(closingText(game).rfind("The championship is complete! you placed 4th. Well Done!", 0), 0u)
      << closingText(game);
}

TEST(ChampStandings, RanksByPointsThenByIndexDownEachColumn) {
  // Car 9 (the player's) level with car 4, car 12 level with car 1.
  const std::array<int, 12> points{10, 2, 30, 21, 0, 5, 15, 7, 21, 3, 1, 10};
  HeadlessGame game(champGame({.car = 9, .track = 6, .points = points}));
  openScene(game, "champstandings");
  ASSERT_EQ(game.scene(), "champstandings");
  // Car 4 comes before car 9 at 21 points and car 1 before car 12 at 10, as the lower index wins a
  // tie; being the player's car gives no advantage.
  const int order[] = {3, 4, 9, 7, 1, 12, 8, 6, 10, 2, 11, 5};
  const float columnX[] = {72, 184, 296, 408};
  const float rowY[] = {138, 178, 218};
  for (int rank = 1; rank <= 12; ++rank) {
    const int car = order[rank - 1];
    // Ranks run down a column of three before moving right: rank 5 is the second row of the second
    // column, at 184, 178.
    const float x = columnX[(rank - 1) / 3], y = rowY[(rank - 1) % 3];
    EXPECT_EQ(imageAt(game, x, y, "images/sprint"), "images/sprint" + std::to_string(car) + ".png") << rank;
    EXPECT_EQ(imageAt(game, x, y, "images/carbgc"), car == 9 ? "images/carbgc2.png" : "images/carbgc.png");
    // The rank label stands 30 left of and 4 above the car's centre, so rank 1 is looked for at
    // "42 134".
    EXPECT_TRUE(
        showsText(game, std::to_string(rank) + ": ",
                  std::to_string(static_cast<int>(x) - 30) + " " + std::to_string(static_cast<int>(y) - 4)))
        << rank;
    EXPECT_TRUE(showsTextAnywhere(game, std::to_string(points[static_cast<size_t>(car - 1)]) + " Pts"));
  }
}

// The track number decides where back leads: the event screen while events remain, the final once
// it is 11.
TEST(ChampStandings, BackReturnsToTheEventOrTheFinal) {
  struct Case {
    int track;
    std::string action;
    const char* scene;
  };
  for (const Case c : {Case{4, kTapBack, "champstart"}, Case{4, "key back", "champstart"},
                       Case{11, kTapBack, "champfinal"}, Case{11, "key back", "champfinal"}}) {
    // Marked as paid out, so returning to the final starts no payout or count.
    HeadlessGame game(champGame({.track = c.track, .paidOut = true}));
    openScene(game, "champstandings");
    game.run(c.action);
    game.wait(500);
    EXPECT_EQ(game.scene(), c.scene) << c.track << " " << c.action;
  }
}

}  // namespace
}  // namespace dh::testing

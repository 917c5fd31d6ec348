/*
 * Checks the championship's rules as plain calls, with no game or screen running: heat orders,
 * points, standings, the final's payout and texts, and the stored number lists. Randomness comes
 * in as a callable taking a low and a high bound; a script answers where the test must know which
 * car gets which draw, a seeded engine where only the totals matter. Orders are compared as
 * comma-joined text, so a failure prints the whole order. Points arrays are indexed by car index
 * minus one.
 */
#include "modes/champ/champ_rules.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <set>

#include "rules/championship_start.hpp"

namespace dh::champ {
namespace {

// A source that answers from a script, for rules whose result depends on which draw goes where.
struct ScriptedRandom {
  std::deque<int> answers;
  // Ranges in the order they were asked for, so a test can check both the number of draws and
  // their bounds.
  std::vector<std::pair<int, int>> asked;
  int operator()(int lo, int hi) {
    asked.emplace_back(lo, hi);
    const int v = answers.empty() ? lo : answers.front();
    if (!answers.empty()) answers.pop_front();
    return v;
  }
};

std::string text(std::span<const int> numbers) {
  return rules::joinNumbers(std::vector<int>(numbers.begin(), numbers.end()));
}

RandomInt seeded(unsigned seed) {
  // The engine is held by shared pointer, so copies of the returned callable continue one sequence
  // instead of each repeating it.
  auto engine = std::make_shared<std::mt19937>(seed);
  return [engine](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(*engine); };
}

TEST(ChampRules, SimulatedHeatOrderIsByScoreThenByCarIndexAsText) {
  struct Case {
    std::vector<HeatEntry> entries;
    const char* order;
  };
  // Ties compare the indexes character by character: "1" is a prefix of "11" and comes first, and
  // "12" precedes "2" because its first character is smaller.
  const Case cases[] = {
      {{{3, 900}, {7, 1400}, {11, 1100}, {5, 1000}}, "7,11,5,3"},
      {{{9, 4500}, {10, 4500}, {2, 100}, {4, 200}}, "10,9,4,2"},   // 10 before 9 on a tie
      {{{12, 600}, {1, 600}, {11, 600}, {2, 600}}, "1,11,12,2"},   // car 1 before all
      {{{2, 1000}, {12, 1000}, {6, 50000}, {8, 10}}, "6,12,2,8"},  // 12 before 2
      {{{4, 500}, {3, 500}, {9, 500}, {5, 500}}, "3,4,5,9"},
  };
  for (const Case& c : cases) {
    const std::vector<int> order = finishingOrder(c.entries);
    EXPECT_EQ(text(order), c.order);
  }
}

TEST(ChampRules, SimulatedHeatsDrawCarIOfHeatTwoThenCarIOfHeatThree) {
  // Draw 1..12: heat 2 is cars 5-8, heat 3 cars 9-12. Draws go 5, 9, 6, 10, 7, 11, 8, 12.
  const std::vector<int> draw{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  ScriptedRandom rnd;
  // Answers alternate between the heats, and each score is car index times draw: 8 at 800 beats 7
  // at 700 and 6 at 600 in heat 2, while 10 reaches 50000 in heat 3.
  rnd.answers = {5000, 100, 100, 5000, 100, 100, 100, 100};
  // std::ref hands over this very object; a copy would record the ranges itself and leave
  // rnd.asked empty.
  const SimulatedHeats heats = decideHeats(draw, std::ref(rnd));
  ASSERT_EQ(rnd.asked.size(), 8u);
  for (const auto& range : rnd.asked) EXPECT_EQ(range, std::make_pair(100, 5000));
  // Heat 2 scores: 5x5000, 6x100, 7x100, 8x100. Heat 3: 9x100, 10x5000, 11x100, 12x100.
  EXPECT_EQ(text(heats.heat2), "5,8,7,6");
  EXPECT_EQ(text(heats.heat3), "10,12,11,9");

  // A short draw (a damaged profile) decides nothing and reads nothing past its end.
  ScriptedRandom none;
  const SimulatedHeats empty = decideHeats(std::vector<int>{5, 1, 2}, std::ref(none));
  EXPECT_TRUE(none.asked.empty());
  EXPECT_EQ(text(empty.heat2), "0,0,0,0");
}

TEST(ChampRules, HeatPointsAreThreeTwoOneNothingAndEighteenAnEvent) {
  Points points{};
  addHeatPoints(points, std::vector<int>{7, 3, 12, 5});
  const Points afterHeat1{0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 1};
  EXPECT_EQ(points, afterHeat1);

  // Only the first four places score; car indexes outside the field are passed over.
  Points odd{};
  // A passed-over index still uses up its place: 0 stands first, so car 2 gets the two points of
  // second; car 4 is fourth and car 6 fifth, so neither scores.
  addHeatPoints(odd, std::vector<int>{0, 2, 13, 4, 6});
  EXPECT_EQ(odd[1], 2);
  EXPECT_EQ(odd[3], 0);
  EXPECT_EQ(odd[5], 0);

  const RandomInt rnd = seeded(11);
  Points season{};
  for (int event = 1; event <= kEventCount; ++event) {
    std::vector<int> draw{4, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12};
    // Car 4 stays at the head while the other eleven rotate: event 1 gives 4,2,3,5 and so on to
    // 12,1.
    std::rotate(draw.begin() + 1, draw.begin() + 1 + event, draw.end());
    const SimulatedHeats heats = decideHeats(draw, rnd);
    addHeatPoints(season, std::span(draw).first(4));
    addHeatPoints(season, heats.heat2);
    addHeatPoints(season, heats.heat3);
    // Three heats hand out 3+2+1 each, so the sum grows by 18 an event whatever the random scores
    // were.
    int total = 0;
    for (int p : season) total += p;
    EXPECT_EQ(total, kPointsPerEvent * event);
  }
}

TEST(ChampRules, StandingsRankByPointsThenByCarIndex) {
  struct Case {
    Points points;
    const char* order;
  };
  // Ties here go by the number, unlike in a heat: 2, 3, 10, where comparing as text would put 10
  // first.
  const Case cases[] = {
      {{}, "1,2,3,4,5,6,7,8,9,10,11,12"},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30}, "12,1,2,3,4,5,6,7,8,9,10,11"},
      {{10, 20, 20, 5, 0, 0, 0, 0, 0, 20, 0, 1}, "2,3,10,1,4,12,5,6,7,8,9,11"},  // 10 after 2 and 3
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "12,11,10,9,8,7,6,5,4,3,2,1"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(standingsOrder(c.points)), c.order);

  // Level on points with the player's car: the smaller index ranks first, either way round.
  Points level{};
  level[3] = 40;  // car 4
  level[8] = 40;  // car 9
  const Standings order = standingsOrder(level);
  EXPECT_EQ(rankOf(order, 4), 1);
  EXPECT_EQ(rankOf(order, 9), 2);
  EXPECT_EQ(rankOf(order, 13), 0);
}

TEST(ChampRules, FinalPayoutTitleAndMessageByRank) {
  const int payouts[] = {20000, 18500, 17000, 15500, 14000, 12500, 11000, 9500, 8000, 6500, 5000, 3500};
  for (int rank = 1; rank <= 12; ++rank) {
    EXPECT_EQ(finalPayout(rank), payouts[rank - 1]) << rank;
    EXPECT_EQ(finalPayout(rank) % 100, 0) << "the count-up ends exactly on the total";
  }

  struct Title {
    const char* code;
    const char* title;
  };
  for (const Title t : {Title{"", "Speedway Champion"}, Title{"s", "Midget Car Champion"},
                        Title{"m", "Modifieds Champion"}, Title{"b", "Late Model Champion"}})
    EXPECT_EQ(championTitle(t.code), t.title);

  const std::string again = "Give it another go to see if you can win the championship!";
  struct Message {
    int rank;
    const char* code;
    std::string message;
  };
  // Ranks 3, 4, 8 and 9 sit on the edges between the wordings.
  const Message messages[] = {
      {1, "", "Fantastic! You are the Speedway Champion"},
      {1, "b", "Fantastic! You are the Late Model Champion"},
      {2, "", "Congratulations! " + again},
      {3, "s", "Congratulations! " + again},
      {4, "", "Well Done! " + again},
      {8, "", "Well Done! " + again},
      {9, "", "Unlucky! " + again},
      {12, "m", "Unlucky! " + again},
  };
  for (const Message& m : messages) EXPECT_EQ(finalMessage(m.rank, m.code), m.message) << m.rank;
}

TEST(ChampRules, StoredNumbersReadBackAndDrawsAreChecked) {
  EXPECT_EQ(parseNumbers("5,1,12"), (std::vector<int>{5, 1, 12}));
  EXPECT_EQ(parseNumbers(""), std::vector<int>{});
  // A field that is no number reads as 0 and keeps its place, so later entries do not shift; empty
  // text gives no entries at all.
  EXPECT_EQ(parseNumbers("3,x,,7"), (std::vector<int>{3, 0, 0, 7}));
  EXPECT_EQ(text(std::vector<int>{5, 1, 12}), "5,1,12");

  struct Case {
    const char* draw;
    int player;
    bool valid;
  };
  const Case cases[] = {
      {"5,1,2,3,4,6,7,8,9,10,11,12", 5, true},
      {"5,1,2,3,4,6,7,8,9,10,11,12", 1, false},  // not headed by the player
      {"5,1,2,3,4,6,7,8,9,10,11", 5, false},     // eleven cars
      {"5,1,2,3,4,6,7,8,9,10,11,11", 5, false},  // a car twice
      {"5,1,2,3,4,6,7,8,9,10,11,13", 5, false},  // no car 13
      {"", 1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(isValidDraw(parseNumbers(c.draw), c.player), c.valid) << c.draw;
}

}  // namespace
}  // namespace dh::champ

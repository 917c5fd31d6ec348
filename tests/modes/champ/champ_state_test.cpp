#include "modes/champ/champ_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "rules/championship_start.hpp"
#include "tests/support/headless_game.hpp"

namespace dh::champ {
namespace {

// The championship keys of a real game's profile; the random draws are the game's own.
class ChampState : public ::testing::Test {
 protected:
  testing::HeadlessGame game{{.seed = 5, .ads = AdFill::None}};
  Profile profile_ = game.profile();

  int points(int car) { return static_cast<int>(profile_.number(pointsKey(car), -1)); }
  int totalPoints() {
    int total = 0;
    for (int car = 1; car <= kFieldSize; ++car) total += points(car);
    return total;
  }
};

TEST_F(ChampState, EachEventHandsOutEighteenPointsAndAdvancesUntilTheTenthIsDone) {
  rules::writeChampionshipStart(game.ctx(), 3, "b");
  std::set<std::string> draws;
  for (int event = 1; event <= kEventCount; ++event) {
    const std::vector<int> draw = parseNumbers(*profile_.text("ChampHeats"));
    // The player wins heat 1; its three opponents follow in grid order.
    const std::vector<int> heat1(draw.begin(), draw.begin() + 4);
    const int before = points(3);
    const std::optional<EventOutcome> outcome = completeEvent(game.ctx(), heat1);
    ASSERT_TRUE(outcome) << event;
    EXPECT_EQ(outcome->track, event);
    EXPECT_EQ(points(3), before + 3);
    EXPECT_EQ(totalPoints(), kPointsPerEvent * event);
    EXPECT_EQ(profile_.number("ChampTrack"), event + 1);
    EXPECT_EQ(profile_.number("ChampSession"), 2);
    // Heats 2 and 3 are the draw's other eight cars, each once.
    std::vector<int> simulated(outcome->simulated.heat2.begin(), outcome->simulated.heat2.end());
    simulated.insert(simulated.end(), outcome->simulated.heat3.begin(), outcome->simulated.heat3.end());
    std::vector<int> expected(draw.begin() + 4, draw.end());
    std::sort(simulated.begin(), simulated.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(simulated, expected);
    // A new draw, again headed by the player's car.
    EXPECT_TRUE(isValidDraw(parseNumbers(*profile_.text("ChampHeats")), 3));
    draws.insert(*profile_.text("ChampHeats"));
  }
  EXPECT_GT(draws.size(), 5u) << "every event draws its heats again";
  EXPECT_EQ(points(3), 30);
  // Complete: a further event changes nothing.
  const std::string heats = *profile_.text("ChampHeats");
  EXPECT_FALSE(completeEvent(game.ctx(), std::vector<int>{3, 1, 2, 4}));
  EXPECT_EQ(profile_.number("ChampTrack"), 11);
  EXPECT_EQ(totalPoints(), 180);
  EXPECT_EQ(*profile_.text("ChampHeats"), heats);
}

TEST_F(ChampState, AnEventNeedsAUsableDraw) {
  const char* broken[] = {"", "3,1,2", "1,2,3,4,5,6,7,8,9,10,11,12"};  // the last is not headed by car 3
  for (const char* heats : broken) {
    profile_.setNumber("ChampCar", 3);
    profile_.setNumber("ChampTrack", 4);
    profile_.setText("ChampHeats", heats);
    EXPECT_FALSE(completeEvent(game.ctx(), std::vector<int>{3, 1, 2, 4})) << heats;
    EXPECT_EQ(profile_.number("ChampTrack"), 4);
    EXPECT_EQ(profile_.number(pointsKey(3)), std::nullopt);
  }
}

TEST_F(ChampState, FinalPayoutIsPaidOnceForTheRankLevelPointsGoingToTheSmallerIndex) {
  struct Case {
    int car;
    int playerPoints;
    int rank;
    int payout;
  };
  // Car 6 level with car 2 on 30 points: car 2 ranks first. Car 1 level with it: car 1 first.
  const Case cases[] = {{6, 30, 2, 18500}, {2, 30, 1, 20000}, {12, 0, 12, 3500}, {1, 30, 1, 20000}};
  for (const Case& c : cases) {
    for (int car = 1; car <= kFieldSize; ++car) profile_.setNumber(pointsKey(car), 0);
    for (int car = 1; car <= 11; ++car) profile_.setNumber(pointsKey(car), car == c.car ? 0 : 1);
    profile_.setNumber(pointsKey(2), 30);
    profile_.setNumber(pointsKey(c.car), c.playerPoints);
    profile_.setNumber("ChampCar", c.car);
    profile_.setNumber("ChampTrack", 11);
    profile_.setFlag("ChampPayout", false);
    profile_.setNumber("Coins", 1000);

    EXPECT_EQ(rankOf(standingsOrder(readChampionship(profile_).points), c.car), c.rank) << c.car;
    EXPECT_EQ(payFinalOnce(profile_), c.payout) << c.car;
    EXPECT_EQ(profile_.number("Coins"), 1000 + c.payout);
    EXPECT_EQ(profile_.flag("ChampPayout"), true);
    EXPECT_EQ(payFinalOnce(profile_), std::nullopt);
    EXPECT_EQ(profile_.number("Coins"), 1000 + c.payout);
  }
  // Not complete yet: nothing is paid and the flag stays.
  profile_.setNumber("ChampTrack", 10);
  profile_.setFlag("ChampPayout", false);
  EXPECT_EQ(payFinalOnce(profile_), std::nullopt);
  EXPECT_EQ(profile_.flag("ChampPayout"), false);
}

}  // namespace
}  // namespace dh::champ

/*
 * Checks how a finishing place becomes a word, a class code becomes a profile key and a picture
 * path, and a race result becomes money. The tests share no state and compare fixed inputs with
 * expected outputs. The reward test passes a comma-separated finishing order through splitit into
 * raceReward, so it covers the two together.
 */
#include <gtest/gtest.h>

#include "rules/class_codes.hpp"
#include "rules/place_words.hpp"
#include "rules/race_rewards.hpp"
#include "shell/profile_keys_cars.hpp"
#include "shell/shared_functions.hpp"

namespace dh::rules {
namespace {

TEST(PlaceWords, OrdinalsOfTheResultsScreens) {
  // 11 and 12 take "th" although they end in 1 and 2, so the last digit alone cannot choose the
  // suffix.
  const std::pair<int, const char*> cases[] = {{1, "1st"}, {2, "2nd"},   {3, "3rd"},
                                               {4, "4th"}, {11, "11th"}, {12, "12th"}};
  for (const auto& [place, word] : cases) EXPECT_EQ(placeWord(place), word);
}

TEST(ClassCodes, EachCodeNamesItsCarKeyAndPictures) {
  // The class index is the number that ends the key, so renumbering a class would select a
  // different profile entry.
  EXPECT_EQ(keys::keyName(keys::kCurrentCar, classForCode("s").index), "CurrentCar1");
  EXPECT_EQ(keys::keyName(keys::kCurrentCar, classForCode("m").index), "CurrentCar2");
  EXPECT_EQ(keys::keyName(keys::kCurrentCar, classForCode("b").index), "CurrentCar3");
  EXPECT_EQ(keys::keyName(keys::kCurrentCar, classForCode("").index), "CurrentCar4");
  EXPECT_EQ(carImage("", 7), "images/sprint7.png");
  EXPECT_EQ(carImage("s", 12), "images/midg12.png");
  EXPECT_EQ(carImage("m", 1), "images/mod1.png");
  EXPECT_EQ(carImage("b", 3), "images/late3.png");
}

TEST(RaceRewards, PlaceFastestLapAndDifficulty) {
  struct Case {
    const char* result;
    int car;
    bool lap;
    int difficulty;
    int place;
    double payout, bonusLap, bonusDifficulty;
  };
  // The difficulty bonus is a share of the place payout: nothing on 1, half on 2, the whole on 3.
  // Second place on difficulty 2 without the fastest lap totals 1500 + 0 + 750 = 2250.
  const Case cases[] = {
      {"7,3,12,5", 7, true, 3, 1, 2000, 2000, 2000},  // the most a race pays: 6,000
      {"3,7,12,5", 7, false, 2, 2, 1500, 0, 750},
      {"3,12,7,5", 7, false, 3, 3, 1000, 0, 1000},
      {"3,12,5,7", 7, false, 1, 4, 500, 0, 0},
      {"3,12,5,7", 7, false, 2, 4, 500, 0, 250},
      {"3,12,5,1", 7, false, 1, 1, 2000, 0, 0},  // not in the result: first
      {"3,07,5,1", 7, false, 1, 2, 1500, 0, 0},  // compared as numbers
      {"3,12,5,7", 7, false, 0, 4, 500, 0, 0},   // an unknown difficulty pays as easy
      {"", 7, true, 2, 1, 0, 2000, 0},           // no race result: nothing for the place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    const RaceReward r = raceReward(splitit(c.result, ","), c.car, c.lap, c.difficulty);
    EXPECT_EQ(r.place, c.place);
    EXPECT_EQ(r.placePayout, c.payout);
    EXPECT_EQ(r.fastestLapBonus, c.bonusLap);
    EXPECT_EQ(r.difficultyBonus, c.bonusDifficulty);
    EXPECT_EQ(r.total(), c.payout + c.bonusLap + c.bonusDifficulty);
  }
  EXPECT_EQ(difficultyName(1), "Easy");
  EXPECT_EQ(difficultyName(2), "Medium");
  EXPECT_EQ(difficultyName(3), "Hard");
  // An unknown number is named Easy, in step with the row above where difficulty 0 earns no bonus.
  EXPECT_EQ(difficultyName(7), "Easy");
}

}  // namespace
}  // namespace dh::rules

#include <gtest/gtest.h>

#include "shell/shared_functions.hpp"
#include "tests/support/garage_game.hpp"

namespace dh::testing {
namespace {

constexpr double kCoinsBefore = 1200;

struct RaceOutcome {
  const char* result;
  int difficulty;
  bool newBestLap;
  const char* classCode = "";
  int playerCar = 7;
};

// A game that has just finished a race with this outcome, opened on the results.
std::unique_ptr<HeadlessGame> afterRace(const RaceOutcome& o) {
  auto game = std::make_unique<GarageGame>([&](Profile& p) {
    p.setNumber("Coins", kCoinsBefore);
    p.setText("singleresult", o.result);
    p.setText("UnpaidRace", "results");  // as the race leaves it at the finish
    p.setNumber("Difficulty", o.difficulty);
    p.setNumber("CurrentCar4", o.classCode == std::string("") ? o.playerCar : 1);
    p.setNumber("CurrentCar3", o.classCode == std::string("b") ? o.playerCar : 1);
  });
  game->run(std::string("set-global NewBestLap boolean ") + (o.newBestLap ? "true" : "false"));
  game->run(std::string("set-global CarTyper text \"") + o.classCode + "\"");
  game->run("open results");
  return game;
}

bool beeping(HeadlessGame& game) {
  return game.run("sounds").find("channel 4 audio/beep.mp3 looping") != std::string::npos;
}

TEST(Results, PaysByPlaceDifficultyAndLapOnEntryAndCountsToTheStoredTotal) {
  struct Case {
    RaceOutcome outcome;
    const char* placeLabel;
    const char* difficultyLabel;
    double payout, lap, bonus;
  };
  const Case cases[] = {
      {{"7,3,12,5", 3, true}, "1st Place Payout:", "Difficulty: (Hard) Bonus:", 2000, 2000, 2000},
      {{"3,7,12,5", 2, false}, "2nd Place Payout:", "Difficulty: (Medium) Bonus:", 1500, 0, 750},
      {{"3,12,7,5", 1, true}, "3rd Place Payout:", "Difficulty: (Easy) Bonus:", 1000, 2000, 0},
      {{"3,12,5,7", 1, false}, "4th Place Payout:", "Difficulty: (Easy) Bonus:", 500, 0, 0},
      {{"3,12,5,7", 2, false}, "4th Place Payout:", "Difficulty: (Medium) Bonus:", 500, 0, 250},
      {{"3,12,5,7", 3, true}, "4th Place Payout:", "Difficulty: (Hard) Bonus:", 500, 2000, 500},
      // A result without the player's car counts as first.
      {{"3,12,5,1", 2, false}, "1st Place Payout:", "Difficulty: (Medium) Bonus:", 2000, 0, 1000},
      // The late models: the player's car is "CurrentCar3", compared as a number.
      {{"3,12.0,5,1", 1, false, "b", 12}, "2nd Place Payout:", "Difficulty: (Easy) Bonus:", 1500, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.outcome.result) + " difficulty " + std::to_string(c.outcome.difficulty));
    auto game = afterRace(c.outcome);
    const double total = kCoinsBefore + c.payout + c.lap + c.bonus;
    // Stored and saved before anything is shown counting; the panel still shows the old sum.
    EXPECT_EQ(game->run("get Coins"), "number " + numberText(total));
    EXPECT_EQ(shownCoins(*game), "1,200");
    for (const std::string label : {c.placeLabel, "New Fastest Lap Bonus:", c.difficultyLabel})
      EXPECT_TRUE(hasText(*game, label)) << label;
    EXPECT_TRUE(beeping(*game));
    EXPECT_NE(game->run("sounds").find("channel 2 audio/music.wav looping"), std::string::npos);

    game->wait(5000);
    EXPECT_EQ(shownCoins(*game), comma_value(total));
    EXPECT_FALSE(beeping(*game));
    // Every line shows its full amount again at the end.
    const std::string texts = game->run("texts");
    for (double amount : {c.payout, c.lap, c.bonus})
      EXPECT_NE(texts.find("\"" + comma_value(amount) + "\""), std::string::npos) << amount;
  }
}

TEST(Results, EmptyLinesTakeOneFrameEach) {
  // Fourth on Easy without a lap record: five frames of payout and one for each empty line.
  auto game = afterRace({"3,12,5,7", 1, false});
  game->run("frames 5");
  EXPECT_EQ(shownCoins(*game), "1,700");
  EXPECT_TRUE(beeping(*game));
  game->run("frames 1");
  EXPECT_TRUE(beeping(*game));
  game->run("frames 1");
  EXPECT_FALSE(beeping(*game));
  EXPECT_EQ(shownCoins(*game), "1,700");
}

TEST(Results, AnOddDifficultyBonusAddsItsLastFiftyWithTheLastHundred) {
  // Second on Medium: 1,500 then 0 then 750.
  auto game = afterRace({"3,7,12,5", 2, false});
  game->run("frames 15");  // the payout line
  EXPECT_EQ(shownCoins(*game), "2,700");
  game->run("frames 1");  // the empty lap line
  EXPECT_EQ(shownCoins(*game), "2,700");
  std::vector<std::string> panel;
  for (int i = 0; i < 7; ++i) {
    game->run("frames 1");
    panel.push_back(shownCoins(*game));
  }
  EXPECT_EQ(panel, (std::vector<std::string>{"2,800", "2,900", "3,000", "3,100", "3,200", "3,300", "3,450"}));
  EXPECT_FALSE(beeping(*game));
  EXPECT_TRUE(hasText(*game, "750"));
  game->run("frames 30");
  EXPECT_EQ(shownCoins(*game), "3,450");
}

TEST(Results, BackDuringTheCountKeepsThePaymentAndStopsTheBeep) {
  for (const std::string leave : {kTapBack, std::string("key back")}) {
    SCOPED_TRACE(leave);
    // First on Hard with a lap record: 6,000 in all.
    auto game = afterRace({"7,3,12,5", 3, true});
    game->run("frames 10");
    EXPECT_TRUE(beeping(*game));
    Text* panel = textOf(*game, "coins");
    EXPECT_EQ(panel->text(), "2,200");
    game->run("frames 3");  // the screen takes taps once it has faded in
    const std::string shown = panel->text();
    game->run(leave);
    EXPECT_EQ(game->run("scene"), "menu");
    EXPECT_FALSE(beeping(*game));
    EXPECT_EQ(game->run("get Coins"), "number 7200");
    // The count stopped: the results screen, still fading out, counts no further.
    game->run("frames 5");
    EXPECT_EQ(panel->text(), shown);
  }
}

TEST(Results, TheFinishingOrderShowsEachCarWithItsCup) {
  auto game = afterRace({"3,12.0,5,1", 1, false, "b", 12});
  const std::string objects = game->run("objects");
  const char* rows[] = {"images/late3.png", "images/late12.png", "images/late5.png", "images/late1.png"};
  for (int i = 0; i < 4; ++i) {
    const std::string y = std::to_string(128 + 35 * i);
    EXPECT_NE(objects.find(std::string(rows[i]) + " 384 " + y), std::string::npos) << rows[i];
    EXPECT_NE(objects.find("images/cup" + std::to_string(i + 1) + ".png 322 " + y), std::string::npos) << i;
  }
  EXPECT_NE(objects.find("images/cup2.png 40 70 50x50"), std::string::npos);
}

}  // namespace
}  // namespace dh::testing

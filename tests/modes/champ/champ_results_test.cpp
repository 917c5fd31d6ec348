#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "modes/champ/champ_rules.hpp"
#include "shell/shared_functions.hpp"
#include "tests/modes/champ/champ_test_support.hpp"
#include "tests/support/log_capture.hpp"

namespace dh::testing {
namespace {

constexpr float kRowY[] = {163, 198, 233, 268};  // rows of the heats panel
constexpr float kHeat2X = 353, kHeat3X = 432, kHeat1TileX = 288;

int numberOf(const std::string& answer) {
  return std::stoi(answer.substr(answer.find(' ') + 1));
}
int pointsOf(HeadlessGame& game, int car) {
  return numberOf(game.run("get ChampPoints" + std::to_string(car)));
}
int totalPoints(HeadlessGame& game) {
  int total = 0;
  for (int car = 1; car <= 12; ++car) total += pointsOf(game, car);
  return total;
}
int carIn(const std::string& file) {  // "images/sprint11.png" -> 11
  const size_t digits = file.find_first_of("0123456789");
  return std::stoi(file.substr(digits));
}

// Opens the results the way the race leaves them: the finishing order stored, the lap flag set,
// the race marked unpaid.
void finishRace(HeadlessGame& game, const std::string& result, bool newBestLap, bool letFadeEnd = true) {
  game.run("set singleresult text " + result);
  game.run("set UnpaidRace text champresults");
  game.run(std::string("set-global NewBestLap boolean ") + (newBestLap ? "true" : "false"));
  game.run("open champresults");
  game.run("frames 1");
  if (letFadeEnd) game.wait(500);
}

TEST(ChampResults, PaysTheHeatLikeASingleRaceAndScoresItsPlaces) {
  struct Case {
    const char* result;
    int difficulty;
    bool newBestLap;
    double paid;
    int playerPoints;
    const char* cup;
  };
  const Case cases[] = {
      {"5,1,2,3", 1, false, 2000, 3, "images/cup1.png"},              // a win: 3 points, 2,000 coins
      {"1,2,3,5", 1, false, 500, 0, "images/cup4.png"},               // fourth: nothing, 500 coins
      {"1,5,2,3", 2, true, 1500 + 2000 + 750, 2, "images/cup2.png"},  // medium, new lap record
      {"1,2,3,4", 3, false, 2000 + 2000, 0, "images/cup1.png"},       // no player's car: counted first
  };
  for (const Case& c : cases) {
    ChampSeed seed{.track = 4, .points = {5, 1, 0, 7, 9, 3, 0, 2, 4, 6, 8, 9}, .coins = 1000};
    HeadlessGame game(champGame(seed));
    game.run("set Difficulty number " + std::to_string(c.difficulty));
    finishRace(game, c.result, c.newBestLap, false);
    ASSERT_EQ(game.scene(), "champresults");
    SCOPED_TRACE(c.result);

    // Everything is stored on entry, before the count-up has shown any of it.
    EXPECT_EQ(game.run("get Coins"), "number " + std::to_string(static_cast<int>(1000 + c.paid)));
    EXPECT_EQ(pointsOf(game, 5), 9 + c.playerPoints);
    EXPECT_EQ(totalPoints(game), 54 + 18);
    EXPECT_EQ(game.run("get ChampTrack"), "number 5");
    EXPECT_EQ(game.run("get ChampSession"), "number 2");
    const std::string heats = game.run("get ChampHeats");
    const std::vector<int> draw = champ::parseNumbers(heats.substr(6, heats.size() - 7));
    EXPECT_TRUE(champ::isValidDraw(draw, 5)) << heats;
    EXPECT_EQ(imageAt(game, 40, 70, "images/cup"), c.cup);

    // The count-up runs the payment into the coin panel with the beep on channel 4.
    EXPECT_NE(game.run("sounds").find("channel 4 audio/beep.mp3 looping"), std::string::npos);
    EXPECT_NE(game.run("sounds").find("channel 2 audio/music.wav looping"), std::string::npos);
    game.wait(5000);
    const std::string total = comma_value(1000 + c.paid);
    EXPECT_TRUE(showsText(game, total, "415 70")) << game.run("texts");
    EXPECT_EQ(game.run("sounds").find("channel 4"), std::string::npos);
  }
}

TEST(ChampResults, ShowsTheThreeHeatsAndScoresTheSimulatedOnesAsShown) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    HeadlessGame game(champGame({.track = 2, .heats = "5,1,2,3,4,6,7,8,9,10,11,12"}, seed));
    finishRace(game, "2,5,1,3", false);
    SCOPED_TRACE(seed);

    // Heat 1 in finishing order: cups 1 to 4, the player's car on the gold tile, its points.
    const int heat1[] = {2, 5, 1, 3};
    const char* points[] = {"3 Pts", "2 Pts", "1 Pts", "0 Pts"};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(carIn(imageAt(game, kHeat1TileX, kRowY[i], "images/sprint")), heat1[i]);
      EXPECT_EQ(imageAt(game, kHeat1TileX, kRowY[i], "images/carbgc"),
                heat1[i] == 5 ? "images/carbgc2.png" : "images/carbgc.png");
      EXPECT_TRUE(showsTextAnywhere(game, points[i]));
    }
    EXPECT_EQ(imagesNamed(game, "images/carbgc2.png").size(), 1u);

    // Heats 2 and 3: the draw's cars 4, 6-12 in some order, each scored by its row.
    std::set<int> simulated;
    for (float x : {kHeat2X, kHeat3X}) {
      std::vector<int> order;
      for (float y : kRowY) order.push_back(carIn(imageAt(game, x, y, "images/sprint")));
      for (size_t place = 0; place < 4; ++place) {
        EXPECT_EQ(pointsOf(game, order[place]), champ::kHeatPoints[place]) << "car " << order[place];
        simulated.insert(order[place]);
      }
    }
    EXPECT_EQ(simulated, (std::set<int>{4, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(pointsOf(game, 2), 3);
    EXPECT_EQ(pointsOf(game, 5), 2);
  }
}

TEST(ChampResults, ContinueDuringTheCountKeepsThePaymentAndStopsTheBeep) {
  for (const std::string leave : {kTapBack, std::string("key back")}) {
    HeadlessGame game(champGame({.track = 3, .coins = 0}));
    game.run("set Difficulty number 3");
    finishRace(game, "5,1,2,3", true, false);
    game.wait(dh::SceneManager::kCrossfadeMs);  // the screen takes taps once it has faded in
    ASSERT_NE(game.run("sounds").find("channel 4"), std::string::npos);
    game.run(leave);
    EXPECT_EQ(game.run("sounds").find("channel 4"), std::string::npos) << leave;
    game.wait(500);
    EXPECT_EQ(game.scene(), "champstart");
    EXPECT_EQ(game.run("get Coins"), "number 6000");
  }
}

TEST(ChampResults, TheTenthEventLeadsToTheFinal) {
  struct Case {
    int track;
    const char* scene;
    const char* next;
  };
  for (const Case c : {Case{9, "champstart", "number 10"}, Case{10, "champfinal", "number 11"}}) {
    HeadlessGame game(champGame({.track = c.track}));
    finishRace(game, "5,1,2,3", false);
    EXPECT_EQ(game.run("get ChampTrack"), c.next);
    game.run(kTapBack);
    game.wait(500);
    EXPECT_EQ(game.scene(), c.scene) << c.track;
  }
}

TEST(ChampResults, WithoutACurrentEventNothingIsPaidOrScored) {
  // A complete championship: nothing to score.
  HeadlessGame game(champGame({.track = 11, .coins = 300}));
  finishRace(game, "5,1,2,3", true);
  ASSERT_EQ(game.scene(), "champresults");
  EXPECT_EQ(game.run("get Coins"), "number 300");
  EXPECT_EQ(game.run("get ChampTrack"), "number 11");
  EXPECT_EQ(pointsOf(game, 5), 0);
}

// A hand-edited draw that is not one of the player's car and the eleven others is drawn again
// (with its log line), keeping the cars of the heat already raced: the race is paid and
// scored, and the championship moves on.
TEST(ChampResults, ABrokenDrawIsDrawnAgainAndTheEventCounts) {
  for (const char* heats : {"1,2,3", "", "5,5,5,5,5,5,5,5,5,5,5,5", "5,1,2,3,4,6,7,8,9,10,11,99", "x"}) {
    SCOPED_TRACE(heats);
    LogCapture log;
    HeadlessGame game(champGame({.track = 3, .heats = heats, .coins = 300}));
    finishRace(game, "5,1,2,3", true);
    ASSERT_EQ(game.scene(), "champresults");
    EXPECT_EQ(log.count("ChampHeats \"" + std::string(heats) + "\" is not a draw"), 1) << log.text();
    EXPECT_EQ(game.run("get Coins"),
              "number " + std::to_string(300 + 2000 + 2000 + 1000));  // 1st, lap, Medium
    EXPECT_EQ(game.run("get ChampTrack"), "number 4");
    int total = 0;
    for (int car = 1; car <= 12; ++car) total += pointsOf(game, car);
    EXPECT_EQ(total, 18) << "three whole heats, no car twice";
    for (auto [car, points] : {std::pair{5, 3}, {1, 2}, {2, 1}, {3, 0}})
      EXPECT_EQ(pointsOf(game, car), points);
  }
}

// The whole road of one event with the real race scene and its autopilot at the wheel.
TEST(ChampResults, AnEventRunsFromTheEventScreenThroughTheRaceBackToTheNextEvent) {
  HeadlessGame game(champGame({.track = 1, .coins = 0, .laps = 3}, 21));
  game.run("set-global GameType text Champ");
  openScene(game, "champstart");
  game.run(kTapForward);  // Start Race
  game.wait(500);
  ASSERT_EQ(game.scene(), "champracesettings");
  game.run(kTapForward);  // Start Race: the loading screen, then the race
  game.wait(2500);
  ASSERT_EQ(game.scene(), "game");
  game.run("autopilot on");
  for (int s = 0; s < 400 && game.scene() != "champresults"; ++s) game.wait(1000);
  ASSERT_EQ(game.scene(), "champresults");

  const std::string result = game.run("get singleresult");
  const std::vector<int> heat1 = champ::parseNumbers(result.substr(6, result.size() - 7));
  ASSERT_EQ(heat1.size(), 4u);
  EXPECT_EQ(std::set<int>(heat1.begin(), heat1.end()), (std::set<int>{5, 1, 2, 3}));
  const int place = static_cast<int>(std::find(heat1.begin(), heat1.end(), 5) - heat1.begin());
  EXPECT_EQ(pointsOf(game, 5), champ::kHeatPoints[static_cast<size_t>(place)]);
  EXPECT_EQ(totalPoints(game), 18);
  EXPECT_GE(numberOf(game.run("get Coins")), 500 * (4 - place));

  game.run(kTapBack);
  game.wait(500);
  EXPECT_EQ(game.scene(), "champstart");
  EXPECT_EQ(imagesNamed(game, "images/track2/track.png").size(), 1u);
}

}  // namespace
}  // namespace dh::testing

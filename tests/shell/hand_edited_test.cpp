// Hand-edited profile values, read by the scenes through the key declarations: every screen
// shows and uses the same valid value, and none is bought, drawn or raced with a broken one.
#include <gtest/gtest.h>

#include "tests/support/garage_game.hpp"
#include "tests/support/log_capture.hpp"

namespace dh::testing {
namespace {

float alphaOfImage(HeadlessGame& game, const std::string& file) {
  Node* n = findNode(currentView(game), [&](const Node& node) {
    auto* img = dynamic_cast<const Image*>(&node);
    return img && img->file == file;
  });
  return n ? n->alpha : -1;
}

TEST(HandEdited, TheMenuShowsTheNearestValidSetting) {
  const struct {
    const char* set;
    const char* shown;  // the picture of the stack shown at full opacity
  } cases[] = {
      {"set Difficulty number 7", "images/butdif3.png"},  {"set Difficulty number -1", "images/butdif1.png"},
      {"set Difficulty text hard", "images/butdif2.png"}, {"set Camera number 0", "images/camera1.png"},
      {"set Camera number 2.2", "images/camera2.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    GarageGame game;
    LogCapture log;
    game.run(c.set);
    game.run("open menu");
    game.wait(1000);
    EXPECT_EQ(alphaOfImage(game, c.shown), 1.0f);
    EXPECT_EQ(log.count(" holds "), 1) << log.text();
  }
}

TEST(HandEdited, CoinsThatAreNotANumberBuyNothing) {
  for (const char* coins : {"number nan", "text lots", "boolean true", "number -inf"}) {
    SCOPED_TRACE(coins);
    GarageGame game;
    game.run(std::string("set Coins ") + coins);
    game.run("set CurrentCar4 number 2");
    openWith(game, "selectcar", "Shop");
    game.run(kTapNextCar);  // car 3
    game.wait(1000);
    game.run(kTapForward);  // unlock
    EXPECT_NE(game.run("alert").find("Not Enough Coins"), std::string::npos);
    EXPECT_EQ(game.run("get Cars43"), "boolean false");
  }
}

// The championship screens and the race read "ChampTrack" the same way: one track, raced once.
TEST(HandEdited, AFractionalChampTrackIsOneTrackEverywhere) {
  GarageGame game;
  for (const char* set : {"set ChampMode boolean true", "set ChampCar number 5", "set ChampCarType text \"\"",
                          "set ChampHeats text 5,1,2,3,4,6,7,8,9,10,11,12", "set ChampTrack number 2.6",
                          "set-global GameType text Champ", "open champstart", "wait 1000"})
    ASSERT_EQ(game.run(set), "ok");
  EXPECT_EQ(alphaOfImage(game, "images/3.png"), 1.0f) << "the event screen shows event 3";
  game.run("open game");
  game.wait(1000);
  EXPECT_NE(game.run("objects").find("images/track3/"), std::string::npos) << "the race is on track 3";
}

}  // namespace
}  // namespace dh::testing

// Who finishes first in a ghost race, and ghost races against recordings that are broken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/split.hpp"
#include "race/race_layout.hpp"
#include "tests/online/ghost/ghost_support.hpp"
#include "tests/server/support/race_maker.hpp"

using dh::AdFill;
using dh::testing::HeadlessGame;
using namespace dh::ghosttest;
namespace format = dh::format;

namespace {

// The row flag of a place is shown beside its row of the place list.
bool rowFlagShown(HeadlessGame& game, int place) {
  const int y = static_cast<int>(dh::race::layout::placeRowY(place));
  return game.run("objects").find("images/flag.png 75 " + std::to_string(y) + " ") != std::string::npos;
}

}  // namespace

TEST(GhostFinish, TheFinishingOrderRecordsWhichCarCrossedTheLineFirst) {
  struct Case {
    const char* what;
    std::string recording;
    int otherCar;
    const char* multiresult;
  };
  std::string shortRace = dh::test::makeRace({1, 1, 300}).recording;
  shortRace.resize(shortRace.size() / 3);  // cut inside the second lap: the ghost stops there
  const std::vector<Case> cases{
      // the ghost carries the player's own car index: still told apart by car, not by index
      {"a fast ghost with the player's car index", dh::test::makeRace({1, 1, 650}).recording, 1, "1,me"},
      {"a fast ghost", dh::test::makeRace({1, 1, 650}).recording, 7, "7,me"},
      {"a slow ghost", dh::test::makeRace({1, 1, 120}).recording, 7, "me,op"},
      {"a ghost that stops in its second lap", shortRace, 7, "me,op"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessGame game({.seed = 21, .ads = AdFill::None});
    ghostRaceSettings(game, 1, false);
    game.ctx().globals.OpGame = format::splitit(c.recording, ',');
    game.ctx().globals.SideID = 2;
    game.ctx().globals.OtherCar = c.otherCar;
    game.ctx().globals.CarType = 4;
    game.run("open game2");
    game.run("autopilot on");
    bool flagBeforePlayer = false;
    // looked at every 100 ms: the interlude after the race may go on within half a second
    for (int step = 0; step < 3000 && game.scene() == "game2"; ++step) {
      game.wait(100);
      const bool playerThrough = game.run("objects").find("images/flag.png 240 90 ") != std::string::npos;
      if (!playerThrough && rowFlagShown(game, 1)) flagBeforePlayer = true;
    }
    ASSERT_EQ(game.scene(), "ad");
    EXPECT_EQ(game.run("get multiresult"), std::string("text \"") + c.multiresult + "\"");
    EXPECT_EQ(game.run("global SceneToGo"), "text \"multiresults\"");
    // the row flag of place 1 goes up when the ghost wins, before the player is through
    EXPECT_EQ(flagBeforePlayer, std::string(c.multiresult) != "me,op");
  }
}

TEST(GhostFinish, ABrokenRecordingLeavesTheGhostStandingAndTheRaceRuns) {
  struct Case {
    const char* what;
    std::optional<std::vector<std::string>> opGame;
    bool ghostMoves;
  };
  const std::vector<Case> cases{
      {"no download at all", std::nullopt, false},
      {"an empty list", std::vector<std::string>{}, false},
      {"only the closing mark", std::vector<std::string>{"/"}, false},
      {"words", std::vector<std::string>{"race", "not", "found"}, false},
      {"a number too large for any car",
       std::vector<std::string>{"1" + std::string(300, '0'), "0", "-90", "/"}, false},
      {"text inside the samples", std::vector<std::string>{"-3", "0", "-90", "-3", "abc", "-90", "/"}, true},
      {"cut inside a sample", std::vector<std::string>{"-3", "0", "-90", "-3", "0"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessGame game({.seed = 5, .ads = AdFill::None});
    ghostRaceSettings(game, 1, false);
    game.ctx().globals.OpGame = c.opGame;
    game.ctx().globals.SideID = 1;
    game.run("open game2");
    game.run("autopilot on");
    const CarPoses start = carPoses(game);
    game.wait(8000);
    const CarPoses racing = carPoses(game);
    ASSERT_TRUE(raceUntilLeft(game, 300));
    EXPECT_EQ(game.scene(), "ad");
    EXPECT_EQ(game.run("get multiresult"), "text \"me,op\"");
    ASSERT_TRUE(start.ghost && racing.ghost);
    EXPECT_EQ(start.ghost->y, 265);  // slot 2
    // a ghost that took one sample of three units stands three units on
    EXPECT_EQ(racing.ghost->x, start.ghost->x + (c.ghostMoves ? 3 : 0));
    EXPECT_EQ(racing.ghost->y, start.ghost->y);
  }
}

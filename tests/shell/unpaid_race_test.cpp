// A race the player finished is paid exactly once, whatever happens between its finish and
// its results screen: the real game, driven by the headless runner in a child process, is
// killed with SIGKILL after every frame of that stretch; started again (twice) on the same
// profile, it holds the coins of one payment, never none and never two.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/profile_keys.hpp"
#include "shell/profile_keys_cars.hpp"
#include "shell/profile_keys_champ.hpp"
#include "shell/shared_functions.hpp"
#include "tests/support/child_game.hpp"
#include "tests/support/garage_game.hpp"

namespace dh::testing {
namespace {

constexpr unsigned kSeed = 12;
constexpr double kCoinsBefore = 1000;

// The same commands for the reference run in this process and for the killed game.
const std::vector<std::string> kRaceSetup = {
    "set ShowAds boolean false",
    "set Coins number 1000",
    "set TrackID number 1",
    "set NoLapsSingle number 3",
    "set Difficulty number 3",
    "set-global GameType text Single",
    "set-global CarTyper text \"\"",
    "open game",
    "wait 500",
    "autopilot on",
};

bool flagShown(HeadlessGame& game) {
  Node* flag = findNode(game.ctx().scenes.view(), [](const Node& n) {
    auto* img = dynamic_cast<const Image*>(&n);
    // the big flag over the track, not the small ones of the place list
    return img && img->file == "images/flag.png" && img->width == 80 && img->isVisible;
  });
  return flag != nullptr;
}

struct Stretch {
  int finish = 0, results = 0;  // frames after the setup: the player's finish, the results open
  double paid = 0;
};

// The reference run, in this process: where the stretch lies and what the race pays.
Stretch referenceRun() {
  HeadlessGame game({.seed = kSeed, .ads = AdFill::None});
  for (const auto& c : kRaceSetup) EXPECT_EQ(game.run(c), "ok") << c;
  Stretch s;
  int frame = 0;
  while (!flagShown(game) && frame < 30 * 300) {
    game.run("frames 1");
    ++frame;
  }
  s.finish = frame;
  while (game.scene() != "results" && frame < s.finish + 30 * 30) {
    game.run("frames 1");
    ++frame;
  }
  s.results = frame;
  s.paid = game.profile().amount(keys::kCoins) - kCoinsBefore;
  return s;
}

double coinsAfterRestart(const std::filesystem::path& dir, std::string& sceneShown) {
  ChildGame game(DURNHOLT_BINARY, dir, kSeed);
  EXPECT_EQ(game.run("wait 2000"), "ok");
  sceneShown = game.run("scene");
  return numberAnswer(game.run("get Coins"));
}

TEST(PaidOnce, KilledAtEveryFrameFromTheFinishToTheResults) {
  const Stretch s = referenceRun();
  ASSERT_GT(s.finish, 0);
  ASSERT_GT(s.results, s.finish + 90) << "the results come 3 s after the finish, through the interlude";
  ASSERT_GE(s.paid, 500 + 250) << "fourth place on Hard pays the least";

  for (int frame = s.finish - 1; frame <= s.results + 1; ++frame) {
    SCOPED_TRACE("killed after frame " + std::to_string(frame) + " (finish " + std::to_string(s.finish) +
                 ", results " + std::to_string(s.results) + ")");
    const auto dir = freshDataDir("paid-once");
    {
      ChildGame game(DURNHOLT_BINARY, dir, kSeed);
      for (const auto& c : kRaceSetup) ASSERT_EQ(game.run(c), "ok") << c;
      ASSERT_EQ(game.run("frames " + std::to_string(frame)), "ok");
      game.killNow();
    }
    const bool finished = frame >= s.finish, paid = frame >= s.results;
    std::string scene;
    EXPECT_EQ(coinsAfterRestart(dir, scene), kCoinsBefore + (finished ? s.paid : 0));
    EXPECT_EQ(scene, finished && !paid ? "results" : "menu") << "an unpaid race goes on to its results";
    EXPECT_EQ(coinsAfterRestart(dir, scene), kCoinsBefore + (finished ? s.paid : 0)) << "never twice";
    EXPECT_EQ(scene, "menu");
    std::filesystem::remove_all(dir);
  }
}

// A results screen opened again (as the runner's `open` does, or anything that would show it a
// second time) shows the race and pays nothing: only the race's own mark pays.
TEST(PaidOnce, AResultsScreenOpenedAgainPaysNothing) {
  struct Case {
    const char* screen;
    std::function<void(Profile&)> raceJustRun;  // as the race leaves the profile at its finish
  };
  const Case cases[] = {
      {"results",
       [](Profile& p) {
         p.set(keys::kSingleResult, "7,1,2,3");
         p.set(keys::kCurrentCar, 7, 4);
       }},
      {"champresults",
       [](Profile& p) {
         p.set(keys::kChampMode, true);
         p.set(keys::kChampCar, 5);
         p.set(keys::kChampTrack, 3);
         p.set(keys::kChampHeats, "5,1,2,3,4,6,7,8,9,10,11,12");
         p.set(keys::kSingleResult, "5,1,2,3");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    GarageGame game([&](Profile& p) {
      p.set(keys::kCoins, kCoinsBefore);
      c.raceJustRun(p);
      p.set(keys::kUnpaidRace, c.screen);
    });
    game.run("set-global CarTyper text \"\"");
    game.run(std::string("open ") + c.screen);
    game.wait(3000);
    const double paid = game.profile().amount(keys::kCoins) - kCoinsBefore;
    EXPECT_GE(paid, 2000) << "a win";
    EXPECT_EQ(game.run("get UnpaidRace"), "text \"\"");
    game.run(std::string("open ") + c.screen);
    game.wait(3000);
    EXPECT_EQ(game.scene(), c.screen);
    EXPECT_EQ(game.profile().amount(keys::kCoins), kCoinsBefore + paid) << "never twice";
    auto* panel = dynamic_cast<Text*>(named(game, "coins"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(), comma_value(kCoinsBefore + paid)) << "the panel counts nothing more";
  }
}

}  // namespace
}  // namespace dh::testing

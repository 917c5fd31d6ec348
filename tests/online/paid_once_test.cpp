// The online races are paid exactly once, whatever happens between the finish (or the
// service's answer to an upload) and the paying screen: the real game, driven by the headless
// runner in a child process, is killed with SIGKILL after frames all through that stretch; started
// again (twice) on the same profile, it holds the coins of one payment, never none and never
// two. A paying screen opened again pays nothing.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/online/online_fixture.hpp"
#include "tests/support/child_game.hpp"

namespace dh::testing {
namespace {

constexpr unsigned kSeed = 5;
constexpr double kCoinsBefore = 1000;

// A downloaded race against a ghost that never moves: the autopilot wins it.
const std::vector<std::string> kGhostRace = {
    "set ShowAds boolean false",
    "set Coins number 1000",
    "set TrackID number 2",
    "set MultiCar number 1",
    "set MultiCarType number 4",
    "set-global CreateRace boolean false",
    "open game2",
    "wait 500",
    "autopilot on",
};

struct Restarted {
  double coins = -1;
  std::string scene;
};

// The game started again on `dir` and left to open its first screen.
Restarted restart(const std::filesystem::path& dir, const std::vector<std::string>& args = {}) {
  ChildGame game(DURNHOLT_BINARY, dir, kSeed, args);
  EXPECT_EQ(game.run("wait 2000"), "ok");
  return {numberAnswer(game.run("get Coins")), game.run("scene")};
}

struct Stretch {
  int from = 0, paid = 0;  // frames after the setup: the race owed (finish or answer), the payment
  double amount = 0;
};

// Runs frames until `done`; the number of frames run, or -1 after `most`.
int framesUntil(HeadlessGame& game, int most, const std::function<bool()>& done) {
  for (int frame = 0; frame < most; ++frame) {
    if (done()) return frame;
    game.run("frames 1");
  }
  return -1;
}

TEST(OnlinePaidOnce, ADownloadedRaceKilledAllThroughFromTheFinishToTheResults) {
  // The reference run, in this process: where the stretch lies and what the race pays.
  Stretch s;
  {
    HeadlessGame game({.seed = kSeed, .ads = AdFill::None});
    for (const auto& c : kGhostRace) ASSERT_EQ(game.run(c), "ok") << c;
    s.from = framesUntil(game, 30 * 600, [&] { return game.ctx().globals.FinalTime.has_value(); });
    ASSERT_GT(s.from, 0) << "the ghost race is finished";
    const int more = framesUntil(game, 30 * 30, [&] { return game.scene() == "multiresults"; });
    ASSERT_GT(more, 90) << "the results come 3 s after the finish, through the interlude";
    s.paid = s.from + more;
    s.amount = game.profile().number("Coins", 0) - kCoinsBefore;
    ASSERT_EQ(s.amount, 2000 + 2000) << "a win with the first lap record of the track";

    // Opened again, the results show the race and pay nothing.
    openScene(game, "multiresults");
    game.wait(3000);
    EXPECT_EQ(game.profile().number("Coins", 0), kCoinsBefore + s.amount) << "never twice";
    EXPECT_TRUE(showsText(game, "1st Place Payout:"));
  }

  // Every frame around the finish, the end of the race (3 s later, when it leaves for the
  // interlude) and the results; every fourth frame between them (each kill runs a race of ten laps).
  const int raceEnd = s.from + 90;
  const auto nearAMoment = [&](int frame) {
    for (const int moment : {s.from, raceEnd, s.paid})
      if (std::abs(frame - moment) <= 2) return true;
    return (frame - s.from) % 4 == 0;
  };
  for (int frame = s.from - 1; frame <= s.paid + 1; ++frame) {
    if (!nearAMoment(frame)) continue;
    SCOPED_TRACE("killed after frame " + std::to_string(frame) + " (finish " + std::to_string(s.from) +
                 ", results " + std::to_string(s.paid) + ")");
    const auto dir = freshDataDir("online-paid-once");
    {
      ChildGame game(DURNHOLT_BINARY, dir, kSeed);
      for (const auto& c : kGhostRace) ASSERT_EQ(game.run(c), "ok") << c;
      ASSERT_EQ(game.run("frames " + std::to_string(frame)), "ok");
      game.killNow();
    }
    const bool finished = frame >= s.from, paid = frame >= s.paid;
    const Restarted first = restart(dir);
    EXPECT_EQ(first.coins, kCoinsBefore + (finished ? s.amount : 0));
    EXPECT_EQ(first.scene, finished && !paid ? "multiresults" : "menu")
        << "an unpaid race goes on to its results";
    const Restarted second = restart(dir);
    EXPECT_EQ(second.coins, first.coins) << "never twice";
    EXPECT_EQ(second.scene, "menu");
    std::filesystem::remove_all(dir);
  }
}

class OnlineUploadPaidOnce : public OnlineTest {
 protected:
  // The state a created race leaves for the upload: its recording, profile and globals.
  std::vector<std::string> raceJustRun(const std::filesystem::path& dir, const std::string& name) {
    const auto who = player(name);
    const auto race = raceOf(who, kTrack);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "data.txt", std::ios::binary) << race.recording;
    std::ofstream(dir / std::string(protocol::kRaceInputsFile), std::ios::binary)
        << dh::test::controlsFile(race);
    return {
        "set ShowAds boolean false",
        "set Coins number 1000",
        "set UserID number " + who.id,
        "set UserName text " + who.name,
        "set TrackID number " + std::to_string(kTrack),
        "set MultiCar number 7",
        "set MultiCarType number 4",
        "set CarNumber number 42",
        "set-global FinalTime number " + std::to_string(race.timer),
        "set-global SideID number 1",
        "set-global CreateRace boolean true",
        "set-global NewBestLap boolean true",
        "open upload",
    };
  }
  static constexpr int kTrack = 3;
};

TEST_F(OnlineUploadPaidOnce, KilledAtEveryFrameFromTheRequestToTheUploadComplete) {
  const std::vector<std::string> serverArgs = {"--server", serverUrl()};
  Stretch s;
  const auto referenceDir = freshDataDir("online-upload-reference");
  {
    const auto& dir = referenceDir;
    const auto setup = raceJustRun(dir, "Reference");
    HeadlessGame game({.seed = kSeed, .ads = AdFill::None, .serverUrl = serverUrl()}, dir);
    ASSERT_TRUE(game.platform().files.pathFor("data.txt", Folder::Documents) == dir / "data.txt")
        << "the recording lies in the data folder";
    for (const auto& c : setup) ASSERT_EQ(game.run(c), "ok") << c;
    s.from = framesUntil(game, 300, [&] { return game.profile().number("TotalTime3", 0) != 400; });
    ASSERT_GE(s.from, 0) << "the service stored the race";
    const int more = framesUntil(game, 300, [&] { return game.scene() == "uploadcomplete"; });
    ASSERT_GE(more, 0);
    s.paid = s.from + more;
    s.amount = game.profile().number("Coins", 0) - kCoinsBefore;
    ASSERT_EQ(s.amount, 2000 + 2000) << "the upload and the lap record of a created race";

    // Opened again (a challenge sent, the screen shown once more), it pays nothing.
    openScene(game, "uploadcomplete");
    game.wait(3000);
    EXPECT_EQ(game.profile().number("Coins", 0), kCoinsBefore + s.amount) << "never twice";
  }
  std::filesystem::remove_all(referenceDir);

  for (int frame = std::max(0, s.from - 2); frame <= s.paid + 1; ++frame) {
    SCOPED_TRACE("killed after frame " + std::to_string(frame) + " (answer " + std::to_string(s.from) +
                 ", upload complete " + std::to_string(s.paid) + ")");
    const auto dir = freshDataDir("online-upload-paid-once");
    const auto setup = raceJustRun(dir, "Killed" + std::to_string(frame));
    {
      ChildGame game(DURNHOLT_BINARY, dir, kSeed, serverArgs);
      for (const auto& c : setup) ASSERT_EQ(game.run(c), "ok") << c;
      ASSERT_EQ(game.run("frames " + std::to_string(frame)), "ok");
      game.killNow();
    }
    // Paid once the game has the service's answer: before it, the game cannot know the race
    // was kept, and nothing is owed.
    const bool answered = frame >= s.from, paid = frame >= s.paid;
    const Restarted first = restart(dir, serverArgs);
    EXPECT_EQ(first.coins, kCoinsBefore + (answered ? s.amount : 0));
    EXPECT_EQ(first.scene, answered && !paid ? "uploadcomplete" : "menu")
        << "an unpaid upload goes on to its screen";
    const Restarted second = restart(dir, serverArgs);
    EXPECT_EQ(second.coins, first.coins) << "never twice";
    EXPECT_EQ(second.scene, "menu");
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace dh::testing

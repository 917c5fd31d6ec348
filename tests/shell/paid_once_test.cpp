// A race the player finished is paid exactly once, whatever happens between its finish and
// its results screen: the real game, driven by the headless runner in a child process, is
// killed with SIGKILL after every frame of that stretch; started again (twice) on the same
// profile, it holds the coins of one payment, never none and never two.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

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

// The game as its own process, its runner reading commands on a pipe.
class ChildGame {
 public:
  explicit ChildGame(const std::filesystem::path& dataDir) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      const int devNull = ::open("/dev/null", O_WRONLY);
      ::dup2(devNull, 2);
      ::close(in[1]);
      ::close(out[0]);
      const std::string seed = std::to_string(kSeed), dir = dataDir.string();
      ::execl(DURNHOLT_BINARY, DURNHOLT_BINARY, "--headless", "--ads", "none", "--seed", seed.c_str(),
              "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toGame_ = in[1];
    fromGame_ = out[0];
  }
  ~ChildGame() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(toGame_);
    ::close(fromGame_);
  }

  // One command and its answer line ("" when the game gave none within 60 s).
  std::string run(const std::string& command) {
    const std::string line = command + "\n";
    if (::write(toGame_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "";
    while (true) {
      const auto end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string answer = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return answer;
      }
      pollfd ready{fromGame_, POLLIN, 0};
      if (::poll(&ready, 1, 60000) != 1) return "";
      char chunk[4096];
      const ssize_t n = ::read(fromGame_, chunk, sizeof chunk);
      if (n <= 0) return "";
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

  void killNow() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int toGame_ = -1, fromGame_ = -1;
  std::string buffer_;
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
  ChildGame game(dir);
  EXPECT_EQ(game.run("wait 2000"), "ok");
  sceneShown = game.run("scene");
  const std::string coins = game.run("get Coins");
  EXPECT_EQ(coins.rfind("number ", 0), 0u) << coins;
  return coins.size() > 7 ? std::stod(coins.substr(7)) : -1;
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
      ChildGame game(dir);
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

}  // namespace
}  // namespace dh::testing

// Every kind of race the game records, driven by the autopilot in the headless game and
// uploaded by the game's own upload screen to the real race service, which drives each again
// from its controls: every track, every class, with and without upgrades, from both start
// slots (slot 2 races against the slot-1 race as its ghost, which may start the clock). Each
// must be stored. The test prints, per class, the most each recording asked of the path
// check's limits (which still judge older games' uploads), the figures behind the margins in
// server/README.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "formats/recording.hpp"
#include "formats/split.hpp"
#include "race/data/game_counts.hpp"
#include "race/engine/autopilot.hpp"
#include "race/race_layout.hpp"
#include "server/verify/car_limits.hpp"
#include "server/verify/track_path_check.hpp"
#include "tests/online/ghost/ghost_support.hpp"
#include "tests/server/support/http_client.hpp"
#include "tests/server/support/race_maker.hpp"
#include "tests/server/support/server_process.hpp"
#include "tests/support/taps.hpp"

using dh::AdFill;
using dh::testing::HeadlessGame;
using dh::testing::touch;
namespace layout = dh::race::layout;
namespace format = dh::format;
namespace server = dh::server;

namespace {

struct Race {
  int track, carType, car, upgrade, slot;
};

struct Recorded {
  std::string recording;
  double finalTime = 0;
  std::string uploaded;  // the upload screen the game reached, and the service's reason if refused
};

// The game's own upload screen, as the end of a race leads to it (a downloaded race's results
// offer it for a new best time): "uploadcomplete", or "uploaderror" with the service's reason.
std::string uploadThroughTheScreens(HeadlessGame& game) {
  for (int waited = 0; waited < 60 && game.scene() != "multiresults" && game.scene() != "uploadcomplete" &&
                       game.scene() != "uploaderror";
       ++waited)
    game.wait(500);
  if (game.scene() == "multiresults") game.run("open upload");
  for (int waited = 0; waited < 60 && game.scene() != "uploadcomplete" && game.scene() != "uploaderror";
       ++waited)
    game.wait(500);
  const auto& refusal = game.ctx().globals.UploadRefusal;
  return game.scene() + (refusal ? ": " + refusal->reason : "");
}

// Drives one ghost race with the autopilot, signed up as `who` on the service at `url`, and
// uploads it through the game's screens; slot 2 races `ghost` (a slot-1 recording).
Recorded drive(const Race& race, const std::string& ghost, const std::string& url,
               const dh::test::SignUp& who) {
  HeadlessGame game({.seed = 5, .ads = AdFill::None, .serverUrl = url});
  game.run("set UserID number " + who.id);
  game.run("set UserName text Sweeper");
  dh::ghosttest::ghostRaceSettings(game, race.track, race.slot == 1);
  game.run("set MultiCar number " + std::to_string(race.car));
  game.run("set MultiCarType number " + std::to_string(race.carType));
  game.run("set EngineUpgrade number " + std::to_string(race.upgrade));
  game.run("set TyreUpgrade number " + std::to_string(race.upgrade));
  if (race.slot == 2) {
    game.ctx().globals.OpGame = format::splitit(ghost, ',');
    game.ctx().globals.SideID = 2;
    game.ctx().globals.OtherCar = race.car;
    game.ctx().globals.CarType = race.carType;
  }
  game.run("open game2");
  game.run("autopilot on");
  if (!dh::ghosttest::raceUntilLeft(game, 400)) return {};
  const std::string time = game.run("global FinalTime");  // "number 83.45"
  Recorded made{dh::ghosttest::readFile(game.dataDir() / "data.txt"),
                std::stod(time.substr(time.find(' ') + 1))};
  made.uploaded = uploadThroughTheScreens(game);
  return made;
}

struct Worst {
  double fastest = 0, push = 0, turn = 0, tightest = 1e300, slowest = 0;
  long after = 0;
  void add(const server::PathReplay& r, double time) {
    fastest = std::max(fastest, r.fastest);
    push = std::max(push, r.hardestPush);
    turn = std::max(turn, r.sharpestTurn);
    tightest = std::min(tightest, r.tightest);
    after = std::max(after, r.samplesAfterFinish);
    slowest = std::max(slowest, time);
  }
};

}  // namespace

TEST(RealRaceSweep, EveryRaceTheGameRecordsIsAccepted) {
  dh::test::ServerProcess service;
  ASSERT_TRUE(service.start()) << service.log();
  dh::test::HttpClient client(service.port());
  Worst worst[5];
  int accepted = 0;
  for (int track = 1; track <= dh::kTracks; ++track) {
    // One player a track: the autopilot drives alike in alike cars (classes 2 and 3 are one car
    // to the engine), and the service takes one player's path from another for a copy.
    const dh::test::SignUp who = dh::test::signUp(client);
    for (int carType = 1; carType <= 4; ++carType) {
      for (const int upgrade : {0, 10}) {
        // the best car with both upgrades, a car of the track's number without
        const int car = upgrade ? 12 : track;
        std::string slot1;
        for (const int slot : {1, 2}) {
          const Race race{track, carType, car, upgrade, slot};
          const std::string what = "track " + std::to_string(track) + " class " + std::to_string(carType) +
                                   " car " + std::to_string(car) + " upgrades " + std::to_string(upgrade) +
                                   " slot " + std::to_string(slot);
          const Recorded made = drive(race, slot1, "http://127.0.0.1:" + std::to_string(service.port()), who);
          ASSERT_FALSE(made.recording.empty()) << what << ": the race did not finish";
          if (slot == 1) slot1 = made.recording;
          const auto parsed = format::parseRecording(made.recording, 4000);
          ASSERT_TRUE(parsed.ok()) << what;
          worst[carType].add(server::replayPath(track, slot, carType, parsed.samples), made.finalTime);

          EXPECT_EQ(made.uploaded, "uploadcomplete") << what;
          accepted += made.uploaded == "uploadcomplete";
        }
      }
    }
  }
  EXPECT_EQ(accepted, 160);
  std::printf("class  fastest/top  push  turn/frame  least room  samples after finish  slowest race\n");
  for (int carType = 1; carType <= 4; ++carType) {
    const Worst& w = worst[carType];
    const server::CarLimits limits = server::carLimits(carType);
    std::printf("%d      %.0f/%.0f      %.2f  %.2f        %.2f        %ld                    %.2f s\n",
                carType, w.fastest, limits.topSpeed, w.push, w.turn, w.tightest, w.after, w.slowest);
  }
}

// A rough driver on the race's own touch controls: it follows a line hard by a wall (or by the
// infield) and knows nothing of how the car still turns after a release, so it scrapes and
// knocks the walls all race long, as a careless player does.
Recorded driveRough(int track, int carType, double lane, const std::string& url,
                    const dh::test::SignUp& who) {
  HeadlessGame game({.seed = 6, .ads = AdFill::None, .serverUrl = url});
  game.run("set UserID number " + who.id);
  game.run("set UserName text Scraper");
  dh::ghosttest::ghostRaceSettings(game, track, true);
  game.run("set MultiCar number 12");
  game.run("set MultiCarType number " + std::to_string(carType));
  game.run("set EngineUpgrade number 10");
  game.run("set TyreUpgrade number 10");
  game.run("open game2");
  const dh::race::Autopilot pilot(track, lane);
  std::optional<dh::ghosttest::Pose> last;
  int held = 0;
  for (int frame = 0; frame < 30 * 400 && game.scene() == "game2"; ++frame) {
    game.run("frames 1");
    const auto pose = dh::ghosttest::carPoses(game).player;
    if (!pose) continue;
    dh::race::AutopilotView view{pose->x, pose->y, pose->rotation};
    if (last) {
      view.vx = (pose->x - last->x) * 30;
      view.vy = (pose->y - last->y) * 30;
    }
    last = pose;
    const int want = pilot.steer(view);
    if (want == held) continue;
    if (held != 0)
      game.run(held < 0 ? touch("ended", layout::kSteerLeftPress, 21)
                        : touch("ended", layout::kSteerRightPress, 22));
    if (want != 0)
      game.run(want < 0 ? touch("began", layout::kSteerLeftPress, 21)
                        : touch("began", layout::kSteerRightPress, 22));
    held = want;
  }
  if (game.scene() == "game2") return {};
  const std::string time = game.run("global FinalTime");
  Recorded made{dh::ghosttest::readFile(game.dataDir() / "data.txt"),
                std::stod(time.substr(time.find(' ') + 1))};
  made.uploaded = uploadThroughTheScreens(game);
  return made;
}

TEST(RealRaceSweep, RacesThatKnockTheWallsAreAccepted) {
  dh::test::ServerProcess service;
  ASSERT_TRUE(service.start()) << service.log();
  dh::test::HttpClient client(service.port());
  Worst worst[5];
  for (int track = 1; track <= dh::kTracks; ++track) {
    const dh::test::SignUp who = dh::test::signUp(client);
    for (const int carType : {2, 4}) {
      for (const double lane : {0.03, 0.97}) {
        const std::string what = "track " + std::to_string(track) + " class " + std::to_string(carType) +
                                 " lane " + std::to_string(lane);
        const Recorded made =
            driveRough(track, carType, lane, "http://127.0.0.1:" + std::to_string(service.port()), who);
        if (made.recording.empty()) continue;  // stuck for good: a race nobody uploads
        const auto parsed = format::parseRecording(made.recording, 4000);
        ASSERT_TRUE(parsed.ok()) << what;
        worst[carType].add(server::replayPath(track, 1, carType, parsed.samples), made.finalTime);
        EXPECT_EQ(made.uploaded, "uploadcomplete") << what;
      }
    }
  }
  for (const int carType : {2, 4}) {
    const Worst& w = worst[carType];
    std::printf("rough class %d: fastest %.0f  push %.2f  turn %.2f  least room %.2f  slowest %.2f s\n",
                carType, w.fastest, w.push, w.turn, w.tightest, w.slowest);
  }
}

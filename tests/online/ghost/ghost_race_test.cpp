// Whole ghost races in the headless game: a race created with the autopilot is accepted by the
// real race service and, downloaded again, replays as a ghost along the recorded path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "formats/race_list.hpp"
#include "formats/recording.hpp"
#include "formats/split.hpp"
#include "race/data/game_counts.hpp"
#include "tests/online/ghost/ghost_support.hpp"
#include "tests/server/support/http_client.hpp"
#include "tests/server/support/race_maker.hpp"
#include "tests/server/support/server_process.hpp"
#include "tests/support/race_buttons.hpp"
#include "tests/support/taps.hpp"

using dh::AdFill;
using dh::testing::HeadlessGame;
using dh::testing::kPauseButtonAt;
using dh::testing::tap;
namespace layout = dh::race::layout;
using namespace dh::ghosttest;
namespace format = dh::format;

namespace {

constexpr int kMaxRaceFrames = 30 * 400;

// Runs a ghost race frame by frame until it is left, keeping where both cars are each frame.
std::vector<CarPoses> raceFrames(HeadlessGame& game) {
  std::vector<CarPoses> frames;
  while (game.scene() == "game2" && static_cast<int>(frames.size()) < kMaxRaceFrames) {
    game.run("frames 1");
    frames.push_back(carPoses(game));
  }
  return frames;
}

// The first frame on which the player's car has left its start: the green light's frame.
std::size_t greenLightFrame(const std::vector<CarPoses>& frames) {
  for (std::size_t i = 1; i < frames.size(); ++i) {
    if (frames[i].player && frames[0].player &&
        (frames[i].player->x != frames[0].player->x || frames[i].player->y != frames[0].player->y))
      return i;
  }
  return frames.size();
}

std::string downloadedRace(dh::test::HttpClient& client, int track, const std::string& userName) {
  const auto list = dh::test::raceListPage(client, track, 1);
  for (const auto& entry : format::parseRaceList(list.body).entries) {
    if (entry.userName == userName) return dh::test::download(client, entry.raceId).body;
  }
  return {};
}

}  // namespace

TEST(GhostRace, ACreatedRacePassesTheServiceAndReplaysAlongTheRecordedPath) {
  dh::test::ServerProcess server;
  ASSERT_TRUE(server.start()) << server.log();
  dh::test::HttpClient client(server.port());
  const dh::test::SignUp who = dh::test::signUp(client);
  ASSERT_FALSE(who.id.empty());

  for (int track = 1; track <= dh::kTracks; ++track) {
    SCOPED_TRACE("track " + std::to_string(track));
    // --- create a race with the autopilot --------------------------------------------------
    HeadlessGame creating({.seed = 11, .ads = AdFill::None});
    ghostRaceSettings(creating, track, true);
    ASSERT_EQ(creating.run("open game2"), "ok");
    ASSERT_EQ(creating.run("autopilot on"), "ok");
    const std::vector<CarPoses> recorded = raceFrames(creating);
    ASSERT_EQ(creating.scene(), "ad") << "the race did not finish";
    EXPECT_EQ(creating.run("global SceneToGo"), "text \"upload\"");
    EXPECT_EQ(creating.run("get multiresult"), "text \"me,op\"");
    for (const char* global : {"OtherCar", "SideID", "CarType", "CarNumber"})
      EXPECT_EQ(creating.run(std::string("global ") + global), "number 1") << global;
    const double finalTime = std::stod(creating.run("global FinalTime").substr(7));
    EXPECT_GT(finalTime, 30);
    EXPECT_LT(finalTime, 300);

    const std::string recording = readFile(creating.dataDir() / "data.txt");
    const auto parsed = format::parseRecording(recording, 4000);
    ASSERT_TRUE(parsed.ok()) << format::describe(parsed.error);
    // the ghost of a created race stays unseen where it was built, on slot 2
    const std::size_t green = greenLightFrame(recorded);
    ASSERT_LT(green, recorded.size());
    ASSERT_TRUE(recorded[green].ghost);
    EXPECT_FALSE(recorded[green].ghost->visible);
    EXPECT_EQ(recorded.back().ghost->x, recorded[0].ghost->x);
    EXPECT_EQ(recorded.back().ghost->y, recorded[0].ghost->y);
    EXPECT_EQ(recorded[0].player->y, track == 6 ? 160 : 185);  // slot 1

    // --- the service's upload verification accepts it ---------------------------------------
    // the race's controls as the ghost race left them beside its recording
    auto form = dh::test::uploadForm(who.id, track, recording, finalTime, 1, 1, 4, 1);
    const auto controls = format::parseForm(readFile(creating.dataDir() / "inputs.txt"));
    ASSERT_TRUE(controls);
    form.insert(form.end(), controls->begin(), controls->end());
    const auto stored = client.send(dh::protocol::kUpload, form);
    ASSERT_EQ(stored.status, 200) << stored.body;
    const std::string downloaded = downloadedRace(client, track, who.name);
    ASSERT_EQ(downloaded, recording);

    // --- and replays as the ghost -------------------------------------------------------------
    HeadlessGame racing({.seed = 11, .ads = AdFill::None});
    ghostRaceSettings(racing, track, false);
    racing.ctx().globals.OpGame = format::splitit(downloaded, ',');
    racing.ctx().globals.SideID = 2;  // who downloads a race recorded from slot 1 starts from 2
    racing.ctx().globals.OtherCar = 7;
    racing.ctx().globals.CarType = 4;
    ASSERT_EQ(racing.run("open game2"), "ok");
    // the player's car does not drive round, so the ghost's whole race can be seen
    std::vector<CarPoses> replayed;
    while (replayed.size() < recorded.size()) {
      racing.run("frames 1");
      replayed.push_back(carPoses(racing));
    }
    ASSERT_EQ(greenLightFrame(replayed), green) << "both races start on the same frame";

    // On the frame of sample k the ghost stands where the recorded car stood on that frame, up
    // to the cut of the written values (less than a hundredth a sample, always the same way),
    // and exactly where the written values lead from its start slot.
    double x = recorded[0].player->x, y = recorded[0].player->y;
    long checked = 0;
    for (std::size_t k = 1; k <= parsed.samples.size(); ++k) {
      const std::size_t frame =
          green + static_cast<std::size_t>(format::frameOfSample(static_cast<long>(k))) - 1;
      x -= parsed.samples[k - 1].dx;
      y -= parsed.samples[k - 1].dy;
      if (frame >= replayed.size() || frame >= recorded.size()) break;
      const Pose& ghost = *replayed[frame].ghost;
      const Pose& car = *recorded[frame].player;
      const double drift = 0.01 * static_cast<double>(k) + 2e-3;
      ASSERT_NEAR(ghost.x, x, 2e-3) << "sample " << k;
      ASSERT_NEAR(ghost.y, y, 2e-3) << "sample " << k;
      ASSERT_GE(ghost.x - car.x, -2e-3) << "sample " << k;
      ASSERT_LE(ghost.x - car.x, drift) << "sample " << k;
      ASSERT_GE(ghost.y - car.y, -2e-3) << "sample " << k;
      ASSERT_LE(ghost.y - car.y, drift) << "sample " << k;
      ASSERT_NEAR(ghost.rotation, car.rotation, 0.02) << "sample " << k;
      ++checked;
    }
    EXPECT_EQ(checked, static_cast<long>(parsed.samples.size()));
    // having done its ten laps first, the ghost leads
    const std::string placeOne = std::to_string(static_cast<int>(dh::race::layout::placeRowY(1)));
    EXPECT_NE(racing.run("objects").find("images/flag.png 75 " + placeOne + " "), std::string::npos)
        << "row flag of place 1";
  }
}

TEST(GhostRace, TheGameUploadsTheRaceItCreatedThroughItsOwnUploadScreen) {
  dh::test::ServerProcess server;
  ASSERT_TRUE(server.start()) << server.log();
  dh::test::HttpClient client(server.port());
  const dh::test::SignUp who = dh::test::signUp(client);
  HeadlessGame game({.seed = 3,
                     .ads = AdFill::None,
                     .serverUrl = "http://127.0.0.1:" + std::to_string(server.port()),
                     .seedProfile = [&](dh::Profile& p) {
                       p.setNumber("UserID", std::stod(who.id));
                       p.setText("UserName", who.name);
                     }});
  ghostRaceSettings(game, 3, true);
  game.run("open game2");
  game.run("autopilot on");
  ASSERT_TRUE(raceUntilLeft(game, 300));
  for (int s = 0; s < 20 && game.scene() != "uploadcomplete" && game.scene() != "uploaderror"; ++s)
    game.wait(500);
  EXPECT_EQ(game.scene(), "uploadcomplete") << server.log();
  EXPECT_EQ(downloadedRace(client, 3, who.name), readFile(game.dataDir() / "data.txt"));
}

TEST(GhostRace, CreatingShowsNoGhostPlacesOrPositionAndRacingShowsBoth) {
  HeadlessGame creating({.seed = 2, .ads = AdFill::None});
  ghostRaceSettings(creating, 1, true);
  creating.run("open game2");
  creating.wait(1000);
  const std::string texts = creating.run("texts");
  EXPECT_EQ(texts.find("Position:"), std::string::npos) << texts;
  EXPECT_EQ(texts.find("1st: "), std::string::npos) << texts;
  EXPECT_NE(texts.find("\"Lap: 0/10\""), std::string::npos) << texts;
  const std::string objects = creating.run("objects");
  EXPECT_EQ(objects.find("helmet"), std::string::npos) << objects;
  EXPECT_EQ(objects.find("images/car", objects.find("images/car") + 1), std::string::npos) << "one car only";
  EXPECT_EQ(creating.run("global CarTyper"), "text \"\"");

  // a downloaded race with start slot 2: the player starts beside the ghost, from slot 2
  HeadlessGame racing({.seed = 2, .ads = AdFill::None});
  ghostRaceSettings(racing, 1, false);
  racing.run("set MultiCar number 5");
  racing.run("set MultiCarType number 2");
  racing.ctx().globals.OpGame = format::splitit(dh::test::makeRace({1, 1, 300}).recording, ',');
  racing.ctx().globals.SideID = 2;
  racing.ctx().globals.OtherCar = 9;
  racing.ctx().globals.CarType = 1;
  racing.run("open game2");
  racing.wait(1000);
  const std::string raceTexts = racing.run("texts");
  EXPECT_NE(raceTexts.find("\"Position: 2\""), std::string::npos) << raceTexts;
  EXPECT_NE(raceTexts.find("\"1st: \""), std::string::npos) << raceTexts;
  EXPECT_NE(raceTexts.find("\"2nd: \""), std::string::npos) << raceTexts;
  EXPECT_EQ(raceTexts.find("\"3rd: \""), std::string::npos) << "a field of two has two places";
  const std::string raceObjects = racing.run("objects");
  for (const char* image : {"images/car5m.png", "images/car9s.png", "images/helmet5.png",
                            "images/helmet9.png", "images/dot5.png", "images/dot9.png"})
    EXPECT_NE(raceObjects.find(image), std::string::npos) << image << " in " << raceObjects;
  // the mini-map dots start at the mapped slots: 15.75 units above the map's centre for slot 1
  EXPECT_NE(raceObjects.find("images/dot9.png 60 64.25 3x3"), std::string::npos) << raceObjects;
  EXPECT_NE(raceObjects.find("images/dot5.png 60 68.25 5x5"), std::string::npos) << raceObjects;
  EXPECT_EQ(racing.run("global CarTyper"), "text \"m\"");
  const CarPoses start = carPoses(racing);
  EXPECT_EQ(start.player->x, 1200);
  EXPECT_EQ(start.player->y, 265);
  EXPECT_EQ(start.ghost->y, 185);
  EXPECT_EQ(start.player->rotation, -90);
  EXPECT_EQ(start.ghost->rotation, -90);
}

TEST(GhostRace, APauseStopsRecordingAndReplayTogether) {
  const std::string ghostRace = dh::test::makeRace({2, 1, 280}).recording;
  std::string files[2];
  for (const bool pausing : {false, true}) {
    HeadlessGame game({.seed = 8, .ads = AdFill::None});
    ghostRaceSettings(game, 2, false);
    game.ctx().globals.OpGame = format::splitit(ghostRace, ',');
    game.ctx().globals.SideID = 2;
    game.run("open game2");
    game.run("autopilot on");
    game.wait(9000);  // the clock runs from the first crossing of the line
    if (pausing) {
      ASSERT_EQ(game.run("key back"), "ok");
      game.run("frames 1");
      const CarPoses before = carPoses(game);
      game.wait(60000);
      const CarPoses after = carPoses(game);
      EXPECT_EQ(after.ghost->x, before.ghost->x);
      EXPECT_EQ(after.ghost->y, before.ghost->y);
      EXPECT_EQ(after.player->x, before.player->x);
      ASSERT_EQ(game.run("key back"), "ok");
    }
    ASSERT_TRUE(raceUntilLeft(game, 300));
    files[pausing ? 1 : 0] = readFile(game.dataDir() / "data.txt");
  }
  ASSERT_TRUE(format::parseRecording(files[1], 4000).ok());
  // the paused race has exactly the samples of the race that never stopped
  const auto mismatch = std::mismatch(files[0].begin(), files[0].end(), files[1].begin(), files[1].end());
  EXPECT_EQ(files[1], files[0]) << "first difference at " << (mismatch.first - files[0].begin()) << ": "
                                << files[0].substr(mismatch.first - files[0].begin() - 40, 80) << " / "
                                << files[1].substr(mismatch.second - files[1].begin() - 40, 80);
}

TEST(GhostRace, EndRaceClosesTheRecordingAndStoresNoResult) {
  HeadlessGame game({.seed = 4, .ads = AdFill::None});
  ghostRaceSettings(game, 5, false);
  game.run("set multiresult text \"7,me\"");
  game.ctx().globals.OpGame = format::splitit(dh::test::makeRace({5, 1, 300}).recording, ',');
  game.run("open game2");
  game.run("autopilot on");
  game.wait(12000);
  ASSERT_EQ(game.run(tap(kPauseButtonAt)), "ok");  // the pause button
  game.wait(100);
  ASSERT_EQ(game.run(tap(layout::kEndRaceButton)), "ok");  // End race
  game.wait(1000);
  EXPECT_EQ(game.scene(), "menu");
  EXPECT_EQ(game.run("get multiresult"), "text \"7,me\"");
  const std::string recording = readFile(game.dataDir() / "data.txt");
  const auto parsed = format::parseRecording(recording, 4000);
  ASSERT_TRUE(parsed.ok()) << format::describe(parsed.error) << ": "
                           << recording.substr(recording.size() - 20);
  EXPECT_GT(parsed.samples.size(), 51u);
}

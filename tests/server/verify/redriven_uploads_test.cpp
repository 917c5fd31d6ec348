// Uploads driven again by the service from their controls: a genuine race is stored as the
// service drove it, and every forgery (a made-up path, another track's race, a race squeezed
// in time, a changed pace or car, a timer below the drive, another player's race) is refused
// with the first step where the service's drive parts from it, and stores nothing. An upload
// without controls, from an older game, is refused unless the operator keeps the path check.
#include <functional>

#include "formats/base64.hpp"
#include "formats/numbers.hpp"
#include "formats/race_inputs.hpp"
#include "formats/recording.hpp"
#include "race/data/game_counts.hpp"
#include "race/engine/race_world.hpp"
#include "tests/server/support/service_fixture.hpp"

namespace dh::test {
namespace {

using RedrivenUploadsTest = RaceServiceTest;

void setField(format::Form& form, const std::string& name, const std::string& value) {
  for (auto& field : form)
    if (field.name == name) field.value = value;
}

// A recording squeezed in time: every `keep`-th sample of each run of `of` dropped into its
// neighbours' steps (the path kept, the frames fewer).
std::string squeezed(const std::string& recording, int of) {
  const auto samples = format::parseRecording(recording, 100000).samples;
  std::vector<format::Sample> out;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (i > 60 && i % static_cast<std::size_t>(of) == 0 && !out.empty()) {
      out.back().dx += samples[i].dx;
      out.back().dy += samples[i].dy;
      continue;
    }
    out.push_back(samples[i]);
  }
  return format::formatRecording(out);
}

// The controls with every `of`-th step after the green light left out: the same steering, sooner.
std::string squeezedControls(const std::string& inputs, int of) {
  auto decoded = format::decodeRaceInputs(inputs, 100000).inputs;
  std::vector<std::uint8_t> kept;
  for (std::size_t i = 0; i < decoded.steps.size(); ++i)
    if (static_cast<std::int64_t>(i) <= decoded.greenStep || i % static_cast<std::size_t>(of) != 0)
      kept.push_back(decoded.steps[i]);
  decoded.steps = std::move(kept);
  return format::encodeRaceInputs(decoded);
}

TEST_F(RedrivenUploadsTest, AGenuineRaceIsStoredAsTheServiceDroveItOnEveryTrack) {
  const auto ann = player("Ann");
  for (int track = 1; track <= dh::kTracks; ++track) {
    const GenuineDriving driving{
        .track = track, .carType = 1 + track % 4, .car = track, .upgrades = track % 2 * 10};
    const auto race = driveGhostRace(driving, 1 + track % 2);
    ASSERT_TRUE(race.finished) << track;
    const auto reply = client().send(protocol::kUpload, genuineUpload(ann.id, driving, 1 + track % 2, race));
    ASSERT_EQ(reply.status, 200) << track << ": " << reply.body;
    const auto list = raceList(track, 1);
    ASSERT_EQ(list.entries.size(), 1u) << track;
    EXPECT_EQ(list.entries[0].text, format::formatHundredths(std::llround(race.timer * 100))) << track;
    EXPECT_EQ(download(client(), list.entries[0].raceId).body, race.recording) << track;
    // The race's page says the service drove it.
    const auto page = client().get("/race/" + list.entries[0].raceId);
    EXPECT_NE(page.body.find("Driven again by the service"), std::string::npos) << track;
  }
}

TEST_F(RedrivenUploadsTest, ForgeriesAreRefusedWithTheFirstStepThatDiffers) {
  const auto ann = player("Ann");
  const GenuineDriving driving{.track = 3, .car = 9};
  const auto race = driveGhostRace(driving, 1);
  ASSERT_TRUE(race.finished);
  const auto other = driveGhostRace({.track = 6, .car = 9}, 1);
  const auto made = makeRace({3, 1, 330});  // a path made up point by point, one the path check passes
  const auto slower = driveGhostRace({.track = 3, .car = 9, .pace = 0.9}, 1);

  struct Forgery {
    const char* what;
    std::function<void(format::Form&)> change;
    const char* reason;
  };
  const std::string parts = "the race's controls drive another race: sample ";
  const std::string otherEngine =
      "the race was driven by engine version " + std::to_string(race::kEngineVersion + 1);
  const Forgery forgeries[] = {
      {"a made-up path with a genuine race's controls",
       [&](auto& f) { setField(f, "image_file", format::base64Encode(made.recording)); }, parts.c_str()},
      {"another track's race",
       [&](auto& f) {
         setField(f, "image_file", format::base64Encode(other.recording));
         setField(f, "inputs", other.inputs);
         setField(f, "timer", format::formatNumber(other.timer));
       },
       parts.c_str()},
      {"a race squeezed in time",
       [&](auto& f) { setField(f, "image_file", format::base64Encode(squeezed(race.recording, 50))); },
       parts.c_str()},
      {"controls squeezed in time",
       [&](auto& f) { setField(f, "inputs", squeezedControls(race.inputs, 50)); }, parts.c_str()},
      {"a slower race's controls", [&](auto& f) { setField(f, "inputs", slower.inputs); }, parts.c_str()},
      {"a better engine claimed", [&](auto& f) { setField(f, "engineupgrade", "10"); }, parts.c_str()},
      {"another car claimed", [&](auto& f) { setField(f, "kart", "12"); }, parts.c_str()},
      {"another class claimed", [&](auto& f) { setField(f, "cartype", "1"); }, parts.c_str()},
      {"the other start slot claimed", [&](auto& f) { setField(f, "startside", "1"); }, parts.c_str()},
      {"a timer below the drive",
       [&](auto& f) { setField(f, "timer", format::formatNumber(std::round(race.timer * 100 - 50) / 100)); },
       "is less than the service's drive of the race"},
      {"a timer a hundredth below the drive",
       [&](auto& f) { setField(f, "timer", format::formatNumber(std::round(race.timer * 100 - 1) / 100)); },
       "is less than the service's drive of the race"},
      {"a timer beyond the race",
       [&](auto& f) { setField(f, "timer", format::formatNumber(race.timer + 30)); },
       "is more than the drive took from the green light"},
      {"an upgrade no game has", [&](auto& f) { setField(f, "tyreupgrade", "5"); },
       "tyreupgrade is neither 0 nor 10"},
      {"another engine version",
       [&](auto& f) { setField(f, "engine", std::to_string(race::kEngineVersion + 1)); },
       otherEngine.c_str()},
      {"controls that are not controls", [&](auto& f) { setField(f, "inputs", "AAAA"); }, "inputs: "},
  };
  for (const auto& forgery : forgeries) {
    auto form = genuineUpload(ann.id, driving, 1, race);
    forgery.change(form);
    const auto reply = client().send(protocol::kUpload, form);
    EXPECT_EQ(reply.status, 400) << forgery.what << ": " << reply.body;
    EXPECT_TRUE(reply.body.starts_with("error: upload refused: ")) << forgery.what << ": " << reply.body;
    EXPECT_NE(reply.body.find(forgery.reason), std::string::npos) << forgery.what << ": " << reply.body;
    EXPECT_EQ(reply.body.find('\n'), std::string::npos) << forgery.what << ": one line";
    EXPECT_TRUE(raceList(3, 1).entries.empty()) << forgery.what << " stored nothing";
  }
  // The genuine race itself is taken.
  EXPECT_EQ(client().send(protocol::kUpload, genuineUpload(ann.id, driving, 1, race)).status, 200);
}

TEST_F(RedrivenUploadsTest, AnotherPlayersRaceIsRefusedAsACopy) {
  const auto ann = player("Ann"), bob = player("Bob");
  const GenuineDriving driving{.track = 5, .car = 4};
  const auto race = driveGhostRace(driving, 1);
  ASSERT_EQ(client().send(protocol::kUpload, genuineUpload(ann.id, driving, 1, race)).status, 200);
  const auto copy = client().send(protocol::kUpload, genuineUpload(bob.id, driving, 1, race));
  EXPECT_EQ(copy.status, 409) << copy.body;
  EXPECT_NE(copy.body.find("of another player"), std::string::npos) << copy.body;
  EXPECT_EQ(raceList(5, 1).entries.size(), 1u);
}

// An upload as an older game sends it: the eleven fields, no controls.
format::Form olderGameUpload(const std::string& userId, const MadeRace& race) {
  return uploadForm(userId, 2, race.recording, race.timer);
}

TEST_F(RedrivenUploadsTest, AnOlderGamesUploadIsRefusedWithItsReason) {
  const auto ann = player("Ann");
  const auto reply = client().send(protocol::kUpload, olderGameUpload(ann.id, makeRace({2, 1, 300})));
  EXPECT_EQ(reply.status, 400);
  EXPECT_EQ(reply.body, "error: upload refused: " + std::string(server::kOlderGameUpload));
  EXPECT_TRUE(raceList(2, 1).entries.empty());
  // Only some of the added fields: refused for the first one missing.
  auto some = olderGameUpload(ann.id, makeRace({2, 1, 300}));
  some.push_back(protocol::field(protocol::drive::kEngine, "1"));
  EXPECT_NE(client().send(protocol::kUpload, some).body.find("missing field engineupgrade"),
            std::string::npos);
}

TEST_F(OlderGamesServiceTest, WithThePathCheckKeptAnOlderGamesUploadIsStoredAsNotDrivenAgain) {
  const auto ann = player("Ann"), bob = player("Bob");
  ASSERT_EQ(client().send(protocol::kUpload, olderGameUpload(ann.id, makeRace({2, 1, 300}))).status, 200);
  const GenuineDriving driving{.track = 2, .car = 3};
  ASSERT_EQ(
      client().send(protocol::kUpload, genuineUpload(bob.id, driving, 1, driveGhostRace(driving, 1))).status,
      200);
  const auto list = raceList(2, 1);
  ASSERT_EQ(list.entries.size(), 2u);
  int notDriven = 0, driven = 0;
  for (const auto& entry : list.entries) {
    const auto page = client().get("/race/" + entry.raceId).body;
    const bool isAnns = entry.userName == "Ann";
    EXPECT_EQ(page.find("Not driven again") != std::string::npos, isAnns) << entry.userName;
    EXPECT_EQ(page.find("Driven again by the service") != std::string::npos, !isAnns) << entry.userName;
    (isAnns ? notDriven : driven) += 1;
  }
  EXPECT_EQ(notDriven, 1);
  EXPECT_EQ(driven, 1);
  // The track's page marks the race that was not driven again.
  EXPECT_NE(client().get("/track/2").body.find("not driven again"), std::string::npos);
}

}  // namespace
}  // namespace dh::test

// The replay of recorded paths on the track data, without a server.
#include <gtest/gtest.h>

#include <cmath>

#include "formats/recording.hpp"
#include "race/data/game_counts.hpp"
#include "server/verify/track_path_check.hpp"
#include "tests/server/support/race_maker.hpp"

namespace dh::server {
namespace {

// EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
std::vector<format::Sample> samplesOf(const std::string& recording) {
  auto parsed = format::parseRecording(recording, 100000);
  EXPECT_TRUE(parsed.ok()) << format::describe(parsed.error);
  return parsed.samples;
}

// startSide names the other player's slot, so a race driven from slot 1 is uploaded with 2, and
// one from slot 2 with 1.
RaceUpload uploadFor(const test::RaceRoute& route, double timer) {
  RaceUpload upload;
  upload.track = route.track;
  upload.startSide = route.slot == 1 ? 2 : 1;
  // Rounding keeps a product that falls just under a whole hundredth from being cut down to the
  // one below.
  upload.timerHundredths = static_cast<std::int64_t>(std::llround(timer * 100));
  return upload;
}

// Each race is checked twice: by the replay's own figures, then by the full check, where an empty
// result means accepted.
TEST(PathReplay, CountsTenLapsOnEveryTrackFromEitherSlot) {
  for (int track = 1; track <= dh::kTracks; ++track) {
    for (int slot = 1; slot <= 2; ++slot) {
      const test::RaceRoute route{track, slot, 320};
      const auto race = test::makeRace(route);
      const auto replay = replayPath(track, slot, 4, samplesOf(race.recording));
      ASSERT_TRUE(replay.finish.has_value())
          << "track " << track << " slot " << slot << " laps " << replay.laps;
      EXPECT_EQ(replay.laps, 10);
      // The clock start and finish are frame numbers at 30 a second, so 2400 frames between them
      // make 80 s; the 0.25 s allowed is seven and a half frames.
      const double ownTime = (*replay.finish - *replay.clockStart) / 30.0;
      EXPECT_NEAR(ownTime, race.timer, 0.25) << "track " << track;
      EXPECT_NEAR(replay.fastest, 320, 2);
      EXPECT_FALSE(TrackPathCheck().refuse(uploadFor(route, race.timer), samplesOf(race.recording)))
          << "track " << track;
    }
  }
}

TEST(PathReplay, RefusesPathsThatAreNotARace) {
  const TrackPathCheck check;
  struct Case {
    const char* what;
    test::RaceRoute route;
    double timerShift;
    const char* reason;
  };
  // The last two cases drive the same valid path and shift just the claimed time, so the refusal
  // can come from the timer alone.
  const Case cases[] = {
      {"too fast", {3, 1, 1000}, 0, "faster than its class"},
      {"nine laps", {3, 1, 300, 9}, 0, "does not complete 10 laps"},
      {"a checkpoint passed by beyond the wall", {3, 1, 300, 10, 4}, 0, "leaves the dirt"},
      {"timer too low", {3, 1, 300}, -0.6, "does not agree"},
      {"timer too high", {3, 1, 300}, +2, "does not agree"},
  };
  for (const auto& c : cases) {
    const auto race = test::makeRace(c.route);
    const auto reason =
        check.refuse(uploadFor(c.route, race.timer + c.timerShift), samplesOf(race.recording));
    // Stops here when nothing was refused, as the next line dereferences the reason.
    ASSERT_TRUE(reason.has_value()) << c.what;
    EXPECT_NE(reason->find(c.reason), std::string::npos) << c.what << ": " << *reason;
  }
  // A race recorded from slot 2 is replayed from slot 2 (its upload names slot 1 for the other player).
  const test::RaceRoute fromSlot2{3, 2, 300};
  const auto race = test::makeRace(fromSlot2);
  EXPECT_FALSE(check.refuse(uploadFor(fromSlot2, race.timer), samplesOf(race.recording)));
}

TEST(PathReplay, OneTeleportingSampleIsCaught) {
  const test::RaceRoute route{1, 1, 300};
  const auto race = test::makeRace(route);
  auto samples = samplesOf(race.recording);
  samples[200].dy += 100;  // 100 units sideways within one three-frame sample: over 1000 units/s
  // Samples hold steps, not positions, so taking the 100 off again puts the rest of the path back
  // where it was, leaving one jump out and back.
  samples[201].dy -= 100;
  const auto reason = TrackPathCheck().refuse(uploadFor(route, race.timer), samples);
  ASSERT_TRUE(reason.has_value());
  // The reason counts samples from one, so index 200 is reported as sample 201, the first of the
  // two altered.
  EXPECT_NE(reason->find("sample 201"), std::string::npos) << *reason;
}

}  // namespace
}  // namespace dh::server

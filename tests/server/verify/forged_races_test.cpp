// Races that were not driven, or not by the one who uploads them, sent to the service:
// each is refused with its reason and stores nothing. Beside them the honest races they were
// made from are accepted, so the refusals come from the forgeries alone.
#include <cmath>
#include <functional>

#include "formats/base64.hpp"
#include "formats/numbers.hpp"
#include "formats/recording.hpp"
#include "race/data/track_data.hpp"
#include "tests/server/support/service_fixture.hpp"

namespace dh::test {
namespace {

// Uploads of older games, judged by their path: the service started with `--older-games path-check`.
using ForgedRacesTest = OlderGamesServiceTest;

std::vector<format::Sample> samplesOf(const std::string& recording) {
  return format::parseRecording(recording, 100000).samples;
}

// A forger's race: straight from sensor to sensor at a steady speed, through whatever lies
// between, optionally by way of `via` before each checkpoint. Starts from slot 1.
MadeRace straightThroughSensors(int track, double speed, std::optional<trackdata::Vec2> via = {}) {
  const auto line = trackdata::startFinishRect(track);
  const auto checkpoints = trackdata::checkpointRects(track);
  const auto slot = trackdata::ghostSlots(track)[0];
  std::vector<trackdata::Vec2> way{{slot.x, slot.y}, {line.x, line.y}};
  for (int lap = 0; lap < 11; ++lap) {
    for (const auto& c : checkpoints) {
      if (via) way.push_back(*via);
      way.push_back({c.x, c.y});
    }
    way.push_back({line.x, line.y});
  }
  MadeRace made;
  trackdata::Vec2 at = way[0], sampled = at;
  std::size_t leg = 0;
  long crossings = 0, first = 0;
  for (long frame = 1; leg + 1 < way.size(); ++frame) {
    double left = speed / format::kFramesPerSecond;
    const trackdata::Vec2 before = at;
    while (left > 0 && leg + 1 < way.size()) {
      const auto target = way[leg + 1];
      const double d = std::hypot(target.x - at.x, target.y - at.y);
      if (d <= left) {
        at = target, left -= d, ++leg;
        continue;
      }
      at = {at.x + (target.x - at.x) / d * left, at.y + (target.y - at.y) / d * left};
      left = 0;
    }
    if (before.x >= line.x && at.x < line.x && at.y < 500 && crossings++ == 0) first = frame;
    if (crossings == 11 && made.timer == 0) made.timer = (frame - first) / 30.0;
    if (!format::isSampleFrame(frame)) continue;
    const double heading = std::atan2(at.x - sampled.x, sampled.y - at.y) * 180 / 3.141592653589793;
    made.recording += format::formatSample({sampled.x - at.x, sampled.y - at.y, heading});
    sampled = at;
  }
  made.recording += format::kRecordingEnd;
  made.timer = std::round(made.timer * 100) / 100;
  return made;
}

std::string withSamples(const std::vector<format::Sample>& samples) {
  return format::formatRecording(samples);
}

struct Forgery {
  const char* what;
  std::function<MadeRace()> make;
  int track = 3;
  int slot = 1;
  const char* reason;
};

TEST_F(ForgedRacesTest, RacesThatWereNotDrivenAreRefusedWithTheirReasons) {
  const auto honest = makeRace({3, 1, 300});
  const Forgery forgeries[] = {
      // on this wide oval the chords stay on the dirt, but no car turns at a point
      {"corners cut, straight from checkpoint to checkpoint", [] { return straightThroughSensors(3, 300); },
       3, 1, "harder than its class"},
      {"across the infield to every sensor",
       [] {
         return straightThroughSensors(3, 300, trackdata::Vec2{1000, 500});
       },
       3, 1, "leaves the dirt"},
      {"hugging the infield closer than half the car",
       [] {
         return makeRace({3, 1, 300, 10, 0, 0.0});
       },
       3, 1, "leaves the dirt"},
      {"riding outside the fence",
       [] {
         return makeRace({3, 1, 300, 10, 0, 1.12});
       },
       3, 1, "leaves the dirt"},
      {"faster than a sprint car goes",
       [] {
         return makeRace({3, 1, 1000});
       },
       3, 1, "faster than its class"},
      {"a sudden jump forward",
       [&] {
         auto samples = samplesOf(honest.recording);
         samples[400].dx *= 1.6;  // 60% further in one sample, and on from there
         samples[400].dy *= 1.6;
         return MadeRace{withSamples(samples), honest.timer, samples.size()};
       },
       3, 1, "harder than its class"},
      {"a sudden turn of the nose",
       [&] {
         auto samples = samplesOf(honest.recording);
         for (std::size_t i = 300; i < samples.size(); ++i) samples[i].rotation += 90;
         return MadeRace{withSamples(samples), honest.timer, samples.size()};
       },
       3, 1, "turns faster"},
      {"a race of another track",
       [] {
         return makeRace({6, 1, 300});
       },
       3, 1, "leaves the dirt"},
      {"driven by the outer wall, sent from the other slot",
       [] {
         return makeRace({3, 1, 300, 10, 0, 0.8});
       },
       3, 2, "leaves the dirt"},
      {"junk after the finish",
       [&] {
         auto samples = samplesOf(honest.recording);
         samples.push_back({1e60, 0, -90});
         return MadeRace{withSamples(samples), honest.timer, samples.size()};
       },
       3, 1, "faster than its class"},
      {"standing on after the finish",
       [&] {
         auto samples = samplesOf(honest.recording);
         // coasting to a stop as the damping stops a car, for ten seconds more
         constexpr double kKeep3 = 0.903;
         for (int i = 0; i < 100; ++i)
           samples.push_back(
               {samples.back().dx * kKeep3, samples.back().dy * kKeep3, samples.back().rotation});
         return MadeRace{withSamples(samples), honest.timer, samples.size()};
       },
       3, 1, "samples after the finish"},
  };
  const auto forger = player("Forger");
  for (const auto& f : forgeries) {
    const MadeRace race = f.make();
    const auto reply =
        client().send(protocol::kUpload, uploadForm(forger.id, f.track, race.recording, race.timer, f.slot));
    EXPECT_EQ(reply.status, 400) << f.what << ": " << reply.body;
    EXPECT_NE(reply.body.find(f.reason), std::string::npos) << f.what << ": " << reply.body;
    EXPECT_EQ(reply.body.find('\n'), std::string::npos) << f.what;
  }
  EXPECT_TRUE(raceList(3, 1).nothingFound);
  // the honest race, and the honest races the forgeries were made from, are accepted
  EXPECT_EQ(client().send(protocol::kUpload, uploadForm(forger.id, 3, honest.recording, honest.timer)).status,
            200);
  const auto six = makeRace({6, 1, 300});
  EXPECT_EQ(client().send(protocol::kUpload, uploadForm(forger.id, 6, six.recording, six.timer)).status, 200);
}

TEST_F(ForgedRacesTest, AnotherPlayersRaceIsRefusedAsItIsAndWhenShiftedOrNudged) {
  const auto owner = player("Owner");
  const auto thief = player("Thief");
  const auto race = makeRace({4, 1, 300});
  const auto stored = client().send(protocol::kUpload, uploadForm(owner.id, 4, race.recording, race.timer));
  ASSERT_EQ(stored.status, 200) << stored.body;
  const std::string raceId = stored.body.substr(3);

  const auto samples = samplesOf(race.recording);
  // The same race started three frames later: three frames standing, the one-frame samples
  // moved on by three, the last three of them joined into the first three-frame sample.
  std::vector<format::Sample> shifted(3, format::Sample{0, 0, -90});
  shifted.insert(shifted.end(), samples.begin(), samples.begin() + 48);
  shifted.push_back({samples[48].dx + samples[49].dx + samples[50].dx,
                     samples[48].dy + samples[49].dy + samples[50].dy, samples[50].rotation});
  shifted.insert(shifted.end(), samples.begin() + 51, samples.end());
  std::vector<format::Sample> nudged = samples;
  for (std::size_t i = 0; i < nudged.size(); ++i) {
    nudged[i].dx += (i % 3 == 0 ? 0.02 : -0.01);
    nudged[i].dy += (i % 2 == 0 ? 0.01 : -0.01);
    nudged[i].rotation += 0.5;
  }
  struct Copy {
    const char* what;
    std::string recording;
    double timer;
  };
  const Copy copies[] = {
      {"the same bytes", race.recording, race.timer},
      {"started three frames later", withSamples(shifted), race.timer},
      {"every value nudged", withSamples(nudged), race.timer},
  };
  for (const auto& c : copies) {
    const auto reply = client().send(protocol::kUpload, uploadForm(thief.id, 4, c.recording, c.timer));
    EXPECT_EQ(reply.status, 409) << c.what << ": " << reply.body;
    EXPECT_EQ(reply.body, "error: upload refused: the path is race " + raceId + " of another player")
        << c.what;
  }
  // the owner may send their own race again, and the thief a race of their own
  EXPECT_EQ(client().send(protocol::kUpload, uploadForm(owner.id, 4, race.recording, race.timer)).status,
            200);
  const auto own = makeRace({4, 1, 300, 10, 0, 0.5, 4});
  EXPECT_EQ(client().send(protocol::kUpload, uploadForm(thief.id, 4, own.recording, own.timer)).status, 200);
}

}  // namespace
}  // namespace dh::test

// The floor of each track's leaderboard: the shortest loop through its sensors.
#include "server/leaderboards/lap_floor.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <regex>
#include <sstream>
#include <vector>

#include "race/data/game_counts.hpp"
#include "race/data/track_data.hpp"
#include "server/verify/track_path_check.hpp"
#include "tests/server/support/race_maker.hpp"

namespace dh::server {
namespace {

struct Spot {
  double x, y;
};

// Points along the long middle line of a sensor, grown by the touch margin at both ends.
std::vector<Spot> spotsAlong(const trackdata::SensorRect& rect, int count) {
  const bool wide = rect.width >= rect.height;
  const double half = (wide ? rect.width : rect.height) / 2 + TrackPathCheck::kTouchMargin;
  const double angle = rect.rotation * std::numbers::pi / 180.0;
  const double ax = wide ? std::cos(angle) : -std::sin(angle);
  const double ay = wide ? std::sin(angle) : std::cos(angle);
  std::vector<Spot> spots;
  for (int i = 0; i < count; ++i) {
    const double u = -half + 2 * half * i / (count - 1);
    spots.push_back({rect.x + u * ax, rect.y + u * ay});
  }
  return spots;
}

// The shortest loop through the sensors by brute force over points on their middle lines:
// never shorter than the true shortest loop, and close to it.
double loopOverSpots(int track, int count) {
  std::vector<std::vector<Spot>> sensors{spotsAlong(trackdata::startFinishRect(track), count)};
  for (const auto& rect : trackdata::checkpointRects(track)) sensors.push_back(spotsAlong(rect, count));
  auto gap = [](Spot a, Spot b) { return std::hypot(a.x - b.x, a.y - b.y); };
  double best = INFINITY;
  for (const Spot& start : sensors[0]) {
    std::vector<double> reach{0};
    std::vector<Spot> from{start};
    for (std::size_t s = 1; s < sensors.size(); ++s) {
      std::vector<double> next(sensors[s].size(), INFINITY);
      for (std::size_t j = 0; j < sensors[s].size(); ++j)
        for (std::size_t i = 0; i < from.size(); ++i)
          next[j] = std::min(next[j], reach[i] + gap(from[i], sensors[s][j]));
      reach = next;
      from = sensors[s];
    }
    for (std::size_t i = 0; i < from.size(); ++i) best = std::min(best, reach[i] + gap(from[i], start));
  }
  return best;
}

double pathLength(const std::string& recording) {
  double length = 0;
  const auto parsed = format::parseRecording(recording, 100000);
  for (const auto& sample : parsed.samples) length += std::hypot(sample.dx, sample.dy);
  return length;
}

TEST(LapFloor, IsTheShortestLoopThroughTheSensorsOnEveryTrack) {
  for (int track = 1; track <= kTracks; ++track) {
    const double shortest = shortestLapLength(track);
    const double brute = loopOverSpots(track, 41);
    EXPECT_LE(shortest, brute + 1e-6)
        << "track " << track << ": the search stopped short of the shortest loop";
    EXPECT_GT(shortest, brute * 0.97) << "track " << track;
    // A driven lap through the same sensors is longer.
    const auto race = test::makeRace({track, 1, 300});
    EXPECT_LT(shortest, pathLength(race.recording) / 11) << "track " << track;
    EXPECT_EQ(lapFloorMs(track),
              static_cast<std::int64_t>(std::floor(shortest / trackdata::kFastestCarTopSpeed * 1000)));
  }
  EXPECT_EQ(lapFloorMs(0), 0);
  EXPECT_EQ(lapFloorMs(11), 0);
}

// The operator's README states the floors and the margin they are grown by; they are the code's.
TEST(LapFloor, TheReadmeStatesTheFloorsAndTheMarginTheServiceApplies) {
  std::ifstream file(std::string(DURNHOLT_SOURCE_DIR) + "/server/README.md");
  std::stringstream text;
  text << file.rdbuf();
  // the paragraph is wrapped, so lines are joined first
  const std::string readme = std::regex_replace(text.str(), std::regex("\\s+"), " ");
  std::smatch floors;
  ASSERT_TRUE(
      std::regex_search(readme, floors, std::regex("The floors of tracks 1 to 10 are ([0-9, and]+) ms")));
  std::vector<std::int64_t> stated;
  const std::string list = floors[1];
  const std::regex number("[0-9]+");
  for (std::sregex_iterator n(list.begin(), list.end(), number), end; n != end; ++n)
    stated.push_back(std::stoll(n->str()));
  std::vector<std::int64_t> applied;
  for (int track = 1; track <= kTracks; ++track) applied.push_back(lapFloorMs(track));
  EXPECT_EQ(stated, applied);
  std::smatch margin;
  ASSERT_TRUE(std::regex_search(readme, margin, std::regex("the ([0-9]+)-unit touch margin")));
  EXPECT_EQ(std::stod(margin[1]), TrackPathCheck::kTouchMargin);
}

}  // namespace
}  // namespace dh::server

// The race recording written by the ghost race and its replay as the ghost, without a scene.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/recording.hpp"
#include "formats/split.hpp"
#include "online/ghost/ghost_recorder.hpp"
#include "online/ghost/ghost_replay.hpp"
#include "tests/support/headless_game.hpp"

using dh::ghost::GhostPose;
using dh::ghost::GhostRecorder;
using dh::ghost::GhostReplay;
using dh::physics::Vec2;
namespace format = dh::format;

namespace {

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A car path that turns and speeds up, with coordinates that are not whole hundredths.
Vec2 pathAt(long frame) {
  const double t = static_cast<double>(frame);
  return {1200 - 0.37 * t - 0.011 * t * t, 185 + 40 * std::sin(t / 37.0) + 0.0031 * t};
}
double headingAt(long frame) {
  return -90 - 1.7 * static_cast<double>(frame);
}

}  // namespace

TEST(GhostRecorder, SamplesOnTheScheduleFromTheExactPreviousPosition) {
  const auto file = dh::testing::freshDataDir("ghost-recorder") / "data.txt";
  GhostRecorder recorder;
  ASSERT_TRUE(recorder.open(file, pathAt(0)));
  constexpr long kFrames = 200;
  std::vector<format::Sample> expected;
  Vec2 last = pathAt(0);
  for (long frame = 1; frame <= kFrames; ++frame) {
    recorder.frame(pathAt(frame), headingAt(frame));
    if (frame <= 51 || (frame - 51) % 3 == 0) {
      expected.push_back({last.x - pathAt(frame).x, last.y - pathAt(frame).y, headingAt(frame)});
      last = pathAt(frame);
    }
  }
  recorder.close();
  recorder.close();  // closing twice writes nothing more
  recorder.frame(pathAt(kFrames + 1), 0);
  const std::string text = readAll(file);
  EXPECT_EQ(text, format::formatRecording(expected));
  EXPECT_EQ(recorder.samples(), 51 + (kFrames - 51) / 3);
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), ",/");
}

TEST(GhostRecorder, CutsEveryValueTowardsMinusInfinity) {
  struct Case {
    Vec2 move;  // from the start, in one frame
    double heading;
    const char* written;
  };
  const std::vector<Case> cases{
      {{0, 0}, -90, "0,0,-90,/"},  // standing still; the engine's noise is not a hundredth
      {{-0.004, 0.004}, -90.000005, "0,-0.01,-90,/"},  // dx = +0.004 gives 0, dy = -0.004 gives -0.01
      {{0, 0}, -3600.0002, "0,0,-3600,/"},             // the engine's single precision after ten laps
      {{-2.5671, 3}, 412.339, "2.56,-3,412.33,/"},
      {{0, 0}, -725.5, "0,0,-725.5,/"},  // headings are never reduced to one turn
  };
  for (const Case& c : cases) {
    const auto file = dh::testing::freshDataDir("ghost-cut") / "data.txt";
    GhostRecorder recorder;
    ASSERT_TRUE(recorder.open(file, {1200, 185}));
    recorder.frame({1200 + c.move.x, 185 + c.move.y}, c.heading);
    recorder.close();
    EXPECT_EQ(readAll(file), c.written) << c.written;
  }
}

TEST(GhostRecorder, AFileThatCannotBeCreatedLeavesTheRaceUnrecorded) {
  const auto folder = dh::testing::freshDataDir("ghost-nofile");
  GhostRecorder recorder;
  // a folder of that name stands where the file would be
  std::filesystem::create_directory(folder / "data.txt");
  EXPECT_FALSE(recorder.open(folder / "data.txt", {0, 0}));
  recorder.frame({1, 1}, 0);
  recorder.close();
  EXPECT_EQ(recorder.samples(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "data.txt"));
}

TEST(GhostReplay, FollowsTheRecordingFrameByFrameThenInThirds) {
  // samples 1..53: sample k moves by (-k, -2k) in the recording's sign, i.e. +k, +2k on replay
  std::vector<std::string> values;
  for (int k = 1; k <= 53; ++k) {
    values.push_back(std::to_string(-k));
    values.push_back(std::to_string(-2 * k));
    values.push_back(std::to_string(-90 - k));
  }
  values.push_back("/");
  GhostReplay replay(values, {{1200, 265}, -90});
  double x = 1200, y = 265;
  for (long frame = 1; frame <= 51; ++frame) {
    const GhostPose p = replay.frame();
    x += static_cast<double>(frame);
    y += 2.0 * static_cast<double>(frame);
    EXPECT_DOUBLE_EQ(p.at.x, x) << frame;
    EXPECT_DOUBLE_EQ(p.at.y, y) << frame;
    EXPECT_EQ(p.rotation, -90 - frame);
  }
  // frames 52..54 play sample 52 in three equal steps, its heading from the first of them
  for (long frame = 52; frame <= 57; ++frame) {
    const long sample = 52 + (frame - 52) / 3;
    const GhostPose p = replay.frame();
    x += static_cast<double>(sample) / 3;
    y += 2.0 * static_cast<double>(sample) / 3;
    EXPECT_NEAR(p.at.x, x, 1e-9) << frame;
    EXPECT_NEAR(p.at.y, y, 1e-9) << frame;
    EXPECT_EQ(p.rotation, -90 - sample) << frame;
  }
  EXPECT_FALSE(replay.stopped());
  // then the closing "/": the ghost stays where the last sample left it
  for (int frame = 0; frame < 10; ++frame) {
    const GhostPose p = replay.frame();
    EXPECT_NEAR(p.at.x, x, 1e-9);
    EXPECT_NEAR(p.at.y, y, 1e-9);
    EXPECT_EQ(p.rotation, -90 - 53);
  }
  EXPECT_TRUE(replay.stopped());
  EXPECT_EQ(replay.samplesTaken(), 53);
}

TEST(GhostReplay, ABrokenRecordingLeavesTheGhostStandingWhereItGotTo) {
  struct Case {
    std::vector<std::string> values;
    GhostPose standsAt;  // from the start (1200, 185) heading -90
  };
  const std::vector<Case> cases{
      {{}, {{1200, 185}, -90}},
      {{"/"}, {{1200, 185}, -90}},
      {{"-1", "0"}, {{1200, 185}, -90}},                        // the list ends inside a sample
      {{"-1", "0", "-91", "x", "0", "0"}, {{1201, 185}, -91}},  // a value that is not a number
      {{"-1", "0", "-91", "nan", "0", "0"}, {{1201, 185}, -91}},
      {{"-1", "0", "-91", "1e3", "0", "0"}, {{1201, 185}, -91}},  // not a plain decimal
      {{"-1", "0", "-91", " 2", "0", "0"}, {{1201, 185}, -91}},
      {{"-1", "0", "-91", "-99999999", "0", "0"}, {{1201, 185}, -91}},  // beyond any car
      {{"-1", "0", "-91", "0", "0", "1" + std::string(400, '0')}, {{1201, 185}, -91}},
      {{"-1", "0", "-91", "", "0", "0"}, {{1201, 185}, -91}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    GhostReplay replay(cases[i].values, {{1200, 185}, -90});
    GhostPose p;
    for (int frame = 0; frame < 120; ++frame) p = replay.frame();
    EXPECT_TRUE(replay.stopped()) << i;
    EXPECT_DOUBLE_EQ(p.at.x, cases[i].standsAt.at.x) << i;
    EXPECT_DOUBLE_EQ(p.at.y, cases[i].standsAt.at.y) << i;
    EXPECT_EQ(p.rotation, cases[i].standsAt.rotation) << i;
  }
}

TEST(GhostReplay, AReplayedRecordingMeetsTheRecordedCarOnEverySampleFrame) {
  const auto file = dh::testing::freshDataDir("ghost-roundtrip") / "data.txt";
  GhostRecorder recorder;
  ASSERT_TRUE(recorder.open(file, pathAt(0)));
  constexpr long kFrames = 900;
  for (long frame = 1; frame <= kFrames; ++frame) recorder.frame(pathAt(frame), headingAt(frame));
  recorder.close();
  const std::vector<std::string> values = format::splitit(readAll(file), ',');
  ASSERT_EQ(values.back(), "/");

  GhostReplay replay(values, {pathAt(0), -90});
  long sample = 0;
  for (long frame = 1; frame <= kFrames; ++frame) {
    const GhostPose p = replay.frame();
    if (!format::isSampleFrame(frame)) continue;
    ++sample;
    // each written value is cut down by less than a hundredth, so the ghost lies at most a
    // hundredth a sample ahead of the car on each axis, never behind it
    const Vec2 car = pathAt(frame);
    const double bound = 0.01 * static_cast<double>(sample) + 1e-9;
    EXPECT_GE(p.at.x - car.x, -1e-9) << frame;
    EXPECT_LE(p.at.x - car.x, bound) << frame;
    EXPECT_GE(p.at.y - car.y, -1e-9) << frame;
    EXPECT_LE(p.at.y - car.y, bound) << frame;
    EXPECT_LE(headingAt(frame) - p.rotation, 0.01 + 1e-9) << frame;
    EXPECT_GE(headingAt(frame) - p.rotation, -1e-3) << frame;
  }
}

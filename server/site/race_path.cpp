/*
 * Rebuilds where a car was from the small movements in its recording and writes the result as JSON
 * or as SVG points. racePath() starts at the ghost slot and adds up the samples for the points,
 * then has replayPath() find the line crossings for the laps. The two writers only read the
 * finished path. An unknown track or an unreadable recording ends early with a path that has no
 * points.
 */
#include "server/site/race_path.hpp"

#include <cstdio>

#include "formats/recording.hpp"
#include "race/data/track_data.hpp"
#include "server/verify/track_path_check.hpp"

namespace dh::server::site {
namespace {

constexpr std::size_t kMostSamples = 100000;

void appendNumber(std::string& out, double value, const char* form) {
  char text[32];
  std::snprintf(text, sizeof text, form, value);
  out += text;
}

}  // namespace

RacePath racePath(int track, int recordedSlot, const std::string& recording, int carType) {
  RacePath path;
  if (!trackdata::isTrack(track)) return path;
  const auto parsed = format::parseRecording(recording, kMostSamples);
  if (!parsed.ok()) return path;
  // Slot 1 is the first entry, and any other number takes the second.
  const auto slot = trackdata::ghostSlots(track)[recordedSlot == 1 ? 0 : 1];
  double x = slot.x, y = slot.y;
  // The start gets time 0, so a recording that parses gives at least one point.
  path.points.push_back({0, x, y, slot.heading});
  for (std::size_t i = 0; i < parsed.samples.size(); ++i) {
    const auto& sample = parsed.samples[i];
    // Movements are subtracted: from x 100, a dx of -3 leads to 103. Each sample builds on the sum
    // before it, so none can be skipped here.
    x -= sample.dx;
    y -= sample.dy;
    // Samples are numbered from 1 for the frame lookup, as the start slot has already taken time
    // 0.
    const double seconds =
        static_cast<double>(format::frameOfSample(static_cast<long>(i) + 1)) / format::kFramesPerSecond;
    path.points.push_back({seconds, x, y, sample.rotation});
  }
  const auto replay = replayPath(track, recordedSlot, carType, parsed.samples);
  // The first crossing opens lap 1, so n crossings make n - 1 laps. Crossings at frames 100, 400
  // and 720 give laps of 300 and 320 frames that end at 400 and 720. With one crossing or none the
  // loop doesn't run.
  for (std::size_t lap = 1; lap < replay.lineCrossings.size(); ++lap) {
    path.lapSeconds.push_back((replay.lineCrossings[lap] - replay.lineCrossings[lap - 1]) /
                              format::kFramesPerSecond);
    path.lapEndsAt.push_back(replay.lineCrossings[lap] / format::kFramesPerSecond);
  }
  return path;
}

std::string pathJson(const RacePath& path) {
  std::string out;
  out.reserve(path.points.size() * 32 + 64);
  // A pointer to member for each column lets one loop write four parallel arrays, in which the
  // same index means the same point.
  const struct {
    const char* name;
    double PathPoint::*field;
    const char* form;
  } columns[] = {{"t", &PathPoint::seconds, "%.3f"},
                 {"x", &PathPoint::x, "%.2f"},
                 {"y", &PathPoint::y, "%.2f"},
                 {"r", &PathPoint::rotation, "%.1f"}};
  out += '{';
  for (const auto& column : columns) {
    // Only the opening brace is there before the first column, so the comma goes between columns.
    if (out.size() > 1) out += ',';
    out += '"';
    out += column.name;
    out += "\":[";
    for (std::size_t i = 0; i < path.points.size(); ++i) {
      if (i) out += ',';
      appendNumber(out, path.points[i].*column.field, column.form);
    }
    out += ']';
  }
  out += '}';
  return out;
}

std::string polylinePoints(const RacePath& path, std::size_t step) {
  std::string out;
  for (std::size_t i = 0; i < path.points.size(); ++i) {
    // The last point is kept even off the step, so the line reaches the end: six points with step
    // 2 give 0, 2, 4 and 5. The step must not be 0, as it is a divisor.
    if (i % step != 0 && i + 1 != path.points.size()) continue;
    if (!out.empty()) out += ' ';
    appendNumber(out, path.points[i].x, "%.1f");
    out += ',';
    appendNumber(out, path.points[i].y, "%.1f");
  }
  return out;
}

}  // namespace dh::server::site

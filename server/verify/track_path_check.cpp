#include "server/verify/track_path_check.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "race/data/track_data.hpp"

namespace dh::server {
namespace {

constexpr int kSensors = 8;  // 0 is the start/finish line, 1 to 7 the checkpoints

// Parameter in [0, 1] where the segment from a to b first comes within `margin` of the
// rotated rectangle (its box grown by the margin), or nullopt when it never does.
std::optional<double> entryAlong(const trackdata::SensorRect& rect, double ax, double ay, double bx,
                                 double by, double margin) {
  const double angle = rect.rotation * std::numbers::pi / 180.0;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  auto local = [&](double x, double y) {
    const double dx = x - rect.x;
    const double dy = y - rect.y;
    return std::array<double, 2>{dx * c + dy * s, -dx * s + dy * c};
  };
  const auto a = local(ax, ay);
  const auto b = local(bx, by);
  const double half[2] = {rect.width / 2 + margin, rect.height / 2 + margin};
  double enter = 0;
  double leave = 1;
  for (int axis = 0; axis < 2; ++axis) {
    const double delta = b[axis] - a[axis];
    if (std::abs(delta) < 1e-12) {
      if (std::abs(a[axis]) > half[axis]) return std::nullopt;
      continue;
    }
    double t0 = (-half[axis] - a[axis]) / delta;
    double t1 = (half[axis] - a[axis]) / delta;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return std::nullopt;
  }
  return enter;
}

}  // namespace

PathReplay replayPath(int track, int recordedSlot, const std::vector<format::Sample>& samples) {
  PathReplay replay;
  std::array<trackdata::SensorRect, kSensors> sensors;
  sensors[0] = trackdata::startFinishRect(track);
  const auto checkpoints = trackdata::checkpointRects(track);
  std::copy(checkpoints.begin(), checkpoints.end(), sensors.begin() + 1);
  const auto slot = trackdata::ghostSlots(track)[recordedSlot == 1 ? 0 : 1];

  std::array<bool, kSensors> touching{};
  double x = slot.x;
  double y = slot.y;
  int nextSensor = 0;  // the race's CheckPoint: the sensor the car must cross next
  int counted = 0;     // counted crossings of the line
  long previousFrame = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const long number = static_cast<long>(i) + 1;
    const long frame = format::frameOfSample(number);
    const double frames = static_cast<double>(frame - previousFrame);
    // The other players' replay moves by minus the written values.
    const double nx = x - samples[i].dx;
    const double ny = y - samples[i].dy;
    const double speed = std::hypot(nx - x, ny - y) / (frames / format::kFramesPerSecond);
    if (speed > replay.fastest) {
      replay.fastest = speed;
      replay.fastestSample = number;
    }
    // Sensors touched on this stretch, in the order the car reaches them.
    std::array<std::pair<double, int>, kSensors> touches;
    int touchCount = 0;
    for (int id = 0; id < kSensors; ++id) {
      const auto entry = entryAlong(sensors[id], x, y, nx, ny, TrackPathCheck::kTouchMargin);
      if (entry && !touching[id]) touches[touchCount++] = {*entry, id};
      touching[id] = entry.has_value();
    }
    for (int k = 1; k < touchCount; ++k) {  // a handful at most: insertion sort by position along
      for (int j = k; j > 0 && touches[j].first < touches[j - 1].first; --j)
        std::swap(touches[j], touches[j - 1]);
    }
    for (int k = 0; k < touchCount && !replay.finish; ++k) {
      const auto [along, id] = touches[k];
      const double at = static_cast<double>(previousFrame) + along * frames;
      if (id == 0 && !replay.clockStart) replay.clockStart = at;
      if (id != nextSensor) continue;
      nextSensor = (nextSensor + 1) % kSensors;
      if (id == 0) replay.lineCrossings.push_back(at);
      if (id == 0 && ++counted > kRaceLaps) replay.finish = at;
    }
    replay.laps = std::max(0, counted - 1);
    if (replay.finish) break;
    x = nx;
    y = ny;
    previousFrame = frame;
  }
  return replay;
}

std::optional<std::string> TrackPathCheck::refuse(const RaceUpload& upload,
                                                  const std::vector<format::Sample>& samples) const {
  if (!trackdata::isTrack(upload.track)) return "no such track";
  // The upload names the slot for the player who downloads it: the other one.
  const int recordedSlot = upload.startSide == 2 ? 1 : 2;
  const PathReplay replay = replayPath(upload.track, recordedSlot, samples);
  // Cutting each value to hundredths can add up to a hundredth per axis to a step.
  const auto speedLimit = [](long sample) {
    return trackdata::kFastestCarTopSpeed +
           0.02 * format::kFramesPerSecond / static_cast<double>(format::framesOfSample(sample));
  };
  if (replay.fastest > speedLimit(replay.fastestSample)) {
    return "the car moves faster than any car can (" + std::to_string(std::lround(replay.fastest)) +
           " units/s at sample " + std::to_string(replay.fastestSample) + ")";
  }
  if (!replay.finish) {
    return "the path does not complete " + std::to_string(kRaceLaps) +
           " laps through the checkpoints in order (" + std::to_string(replay.laps) + " counted)";
  }
  const double timer = static_cast<double>(upload.timerHundredths) / 100.0;
  const double ownTime = (*replay.finish - *replay.clockStart) / format::kFramesPerSecond;
  const double sinceGreen = *replay.finish / format::kFramesPerSecond;
  if (timer < ownTime - kTimerTolerance || timer > sinceGreen + kTimerTolerance) {
    char line[160];
    std::snprintf(line, sizeof line, "the timer %.2f s does not agree with the path (%.2f s)", timer,
                  ownTime);
    return std::string(line);
  }
  return std::nullopt;
}

}  // namespace dh::server

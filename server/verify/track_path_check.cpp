#include "server/verify/track_path_check.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "formats/protocol.hpp"
#include "race/data/track_data.hpp"
#include "server/verify/car_limits.hpp"
#include "server/verify/path_print.hpp"
#include "server/verify/track_sensors.hpp"
#include "server/verify/track_surface.hpp"

namespace dh::server {
namespace {

constexpr int kSensors = 8;  // 0 is the start/finish line, 1 to 7 the checkpoints

double length(double x, double y) {
  return std::sqrt(x * x + y * y);
}

// The line and the checkpoints in the race's order, touched and counted as the race counts them.
class LapCount {
 public:
  LapCount(const TrackSensors& sensors, const CarLimits& car) : sensors_(sensors), car_(car) {}

  // The stretch from (x, y) to (nx, ny), covering `frames` frames that end on `frameEnd`.
  void stretch(double x, double y, double nx, double ny, Heading& heading, double frameEnd, double frames,
               PathReplay& replay) {
    std::array<std::pair<double, int>, kSensors> touches;
    int touchCount = 0;
    const double stretch = length(nx - x, ny - y);
    // A sensor out of the square's list is out of reach: it touches nothing.
    std::array<bool, kSensors> touching{};
    const auto visit = [&](int id) {
      const auto entry =
          entryAlong(sensors_.lap[static_cast<std::size_t>(id)], x, y, nx, ny, stretch, car_, heading);
      if (entry && !touching_[static_cast<std::size_t>(id)]) touches[touchCount++] = {*entry, id};
      touching[static_cast<std::size_t>(id)] = entry.has_value();
    };
    const auto* near = stretch <= sensors_.nearLap.longest() ? sensors_.nearLap.at(x, y) : nullptr;
    if (near) {
      for (const std::uint8_t id : *near) visit(id);
    } else {
      for (int id = 0; id < kSensors; ++id) visit(id);
    }
    touching_ = touching;
    for (int k = 1; k < touchCount; ++k) {  // a handful at most: insertion sort by position along
      for (int j = k; j > 0 && touches[j].first < touches[j - 1].first; --j)
        std::swap(touches[j], touches[j - 1]);
    }
    for (int k = 0; k < touchCount && !replay.finish; ++k) {
      const auto [along, id] = touches[k];
      const double at = frameEnd - frames + along * frames;
      if (id == 0 && !replay.clockStart) replay.clockStart = at;
      if (id != next_) continue;
      next_ = (next_ + 1) % kSensors;
      if (replay.clockStart) replay.crossings.push_back({at, x + (nx - x) * along, y + (ny - y) * along});
      if (id == 0) replay.lineCrossings.push_back(at);
      if (id == 0 && ++counted_ > protocol::kRaceLaps) replay.finish = at;
    }
    replay.laps = std::max(0, counted_ - 1);
  }

 private:
  const TrackSensors& sensors_;
  const CarLimits& car_;
  std::array<bool, kSensors> touching_{};
  int next_ = 0;     // the race's CheckPoint: the sensor the car must cross next
  int counted_ = 0;  // counted crossings of the line
};

// Whether the car is on a straight, where the engine gives no handling bonus: the flag of the
// racing-line trigger its body touched last, of either line, as the race keeps it (a ghost race
// starts on the top straight). A sample may have had the bonus when the flag was off at its
// start, its end or the end of the sample before, or changed along the way.
class Straights {
 public:
  Straights(const TrackSensors& sensors, const CarLimits& car)
      : sensors_(sensors), car_(car), touching_(sensors.triggers.size(), false) {}

  // The stretch of a sample; true when the handling bonus may have pushed the car in it or in the
  // sample before (the two whose pushes one check sees).
  bool mayHaveBonus(double x, double y, double nx, double ny, Heading& heading) {
    const double stretch = length(nx - x, ny - y);
    const bool before = straight_;
    bool changed = false;
    double latest = -1;
    const auto visit = [&](std::size_t i) {
      const auto entry = entryAlong(sensors_.triggers[i], x, y, nx, ny, stretch, car_, heading);
      if (entry && !touching_[i] && *entry >= latest) {
        latest = *entry;
        changed = changed || sensors_.onStraight[i] != straight_;
        straight_ = sensors_.onStraight[i];
      }
      touching_[i] = entry.has_value();
    };
    // A trigger out of the square's list was out of reach of the stretch before too (a trigger the
    // car touches is near it), so its touch stays off.
    const auto* near = stretch <= sensors_.nearTriggers.longest() ? sensors_.nearTriggers.at(x, y) : nullptr;
    if (near) {
      for (const std::uint8_t i : *near) visit(i);
    } else {
      for (std::size_t i = 0; i < sensors_.triggers.size(); ++i) visit(i);
    }
    const bool now = !before || !straight_ || changed;
    const bool either = now || previous_;
    previous_ = now;
    return either;
  }

 private:
  const TrackSensors& sensors_;
  const CarLimits& car_;
  std::vector<char> touching_;
  bool straight_ = true;
  bool previous_ = false;
};

// The engine from one sample to the next (car_limits.hpp): a sample's velocity is the mean of
// its frames' velocities, so a later mean is the earlier one damped by `carried` plus pushes of
// at most `pushes` kicks.
struct SampleStep {
  double carried;
  double pushes;
};
SampleStep stepBetween(long framesBefore, long framesNow, double keep) {
  const double k = keep, k2 = k * k, k3 = k2 * k;
  if (framesNow == 1) return {k, k};
  if (framesBefore == 1) return {(k + k2 + k3) / 3, (3 * k + 2 * k2 + k3) / 3};
  return {k3, k + k2 + k3};
}

// Cutting each written value to hundredths moves a sample's step by up to a hundredth an axis.
double cutShare(long frames) {
  return 0.01 * std::numbers::sqrt2 * format::kFramesPerSecond / static_cast<double>(frames);
}

// Every written value is cut down, so the replayed path runs ahead of the real one by up to a
// hundredth per axis and sample, about half of it on the whole: the real car was about
// `drift` below and left of the replayed point, within `drift` x sqrt 2.
double driftAfter(long samples) {
  return 0.005 * static_cast<double>(samples);
}

// The physical checks of one sample against the one before.
class Physics {
 public:
  Physics(int track, int carType)
      : track_(track),
        limits_(carLimits(carType)),
        reach_(length(limits_.halfWidth, limits_.halfLength)),
        longestHalfStep_(limits_.topSpeed * kTopSpeedMargin * format::kFramesPerLaterSample /
                         format::kFramesPerSecond / 2) {}

  // `bonus`: the handling bonus may have pushed the car in this sample or the one before.
  void sample(long number, double x, double y, double rotation, double vx, double vy, long frames, bool bonus,
              PathReplay& replay) {
    const double drift = driftAfter(number);
    // The car's centre keeps half its width from the walls (at best, with what the cut values may
    // have moved it); and it is clear of them, touching nothing, while it keeps the whole reach
    // of its body from them (at worst).
    const double uncertain = drift * std::numbers::sqrt2;
    // Far from the walls a quick bound of the distance decides as the distance itself would: the
    // room is no new least, and no stretch next to this sample can reach a wall.
    double distance = dirtDistanceAtLeast(track_, x - drift, y - drift);
    if (distance - limits_.halfWidth + uncertain < replay.tightest ||
        distance - reach_ - uncertain <= TrackPathCheck::kContactZone + longestHalfStep_)
      distance = dirtDistance(track_, x - drift, y - drift);
    const double room = distance - limits_.halfWidth + uncertain;
    const double worstRoom = distance - reach_ - uncertain;
    if (room < replay.tightest) {
      replay.tightest = room;
      replay.tightestSample = number;
    }
    const double speed = length(vx, vy);
    if (speed - cutShare(frames) > replay.fastest) {
      replay.fastest = speed - cutShare(frames);
      replay.fastestSample = number;
    }
    // The car may have touched a wall anywhere along this sample's stretch, which the positions
    // at its ends show only so far: half the stretch is taken off their room.
    const double stretchRoom = std::min(worstRoom, previousRoom_) -
                               length(vx, vy) * static_cast<double>(frames) / format::kFramesPerSecond / 2;
    const bool free =
        stretchRoom > TrackPathCheck::kContactZone && previousStretchRoom_ > TrackPathCheck::kContactZone;
    if (free) {
      const SampleStep step = stepBetween(previousFrames_, frames, limits_.keep);
      const double change = length(vx - step.carried * vx_, vy - step.carried * vy_);
      const double push = (change - cutShare(frames) - step.carried * cutShare(previousFrames_)) /
                          (step.pushes * (bonus ? limits_.kick : limits_.straightKick));
      if (push > replay.hardestPush) {
        replay.hardestPush = push;
        replay.hardestPushSample = number;
      }
      const double turn = std::abs(rotation - rotation_) / static_cast<double>(frames);
      if (turn > replay.sharpestTurn) {
        replay.sharpestTurn = turn;
        replay.sharpestTurnSample = number;
      }
    }
    previousRoom_ = worstRoom;
    previousStretchRoom_ = stretchRoom;
    previousFrames_ = frames;
    vx_ = vx;
    vy_ = vy;
    rotation_ = rotation;
  }

  const CarLimits& limits() const { return limits_; }
  void startAt(double rotation) { rotation_ = rotation; }

 private:
  int track_;
  CarLimits limits_;
  double reach_;            // from the car's position to the farthest corner of its body
  double longestHalfStep_;  // half the longest stretch a sample of a car under its top speed covers
  double vx_ = 0, vy_ = 0;  // the car stands still at the green light
  double rotation_ = 0;
  long previousFrames_ = 1;
  double previousRoom_ = 1e300;
  double previousStretchRoom_ = 1e300;
};

std::string formatted(const char* format, double a, long b, double c) {
  char line[200];
  std::snprintf(line, sizeof line, format, a, b, c);
  return line;
}

}  // namespace

PathReplay replayPath(int track, int recordedSlot, int carType, const std::vector<format::Sample>& samples) {
  PathReplay replay;
  const auto slot = trackdata::ghostSlots(track)[recordedSlot == 1 ? 0 : 1];
  Physics physics(track, carType);
  const TrackSensors& sensors = trackSensors(track, carType);
  LapCount laps(sensors, physics.limits());
  Straights straights(sensors, physics.limits());
  physics.startAt(slot.heading);
  double x = slot.x;
  double y = slot.y;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const long number = static_cast<long>(i) + 1;
    const long frames = format::framesOfSample(number);
    const double seconds = static_cast<double>(frames) / format::kFramesPerSecond;
    // The other players' replay moves by minus the written values.
    const double nx = x - samples[i].dx;
    const double ny = y - samples[i].dy;
    // The race counted the real car's crossings: where it was, as near as the cut values tell.
    const double drift = driftAfter(number - 1), nextDrift = driftAfter(number);
    Heading heading(samples[i].rotation);
    if (replay.finish)
      ++replay.samplesAfterFinish;
    else
      laps.stretch(x - drift, y - drift, nx - nextDrift, ny - nextDrift, heading,
                   static_cast<double>(format::frameOfSample(number)), static_cast<double>(frames), replay);
    const bool bonus = straights.mayHaveBonus(x - drift, y - drift, nx - nextDrift, ny - nextDrift, heading);
    physics.sample(number, nx, ny, samples[i].rotation, (nx - x) / seconds, (ny - y) / seconds, frames, bonus,
                   replay);
    x = nx;
    y = ny;
  }
  return replay;
}

std::optional<std::string> TrackPathCheck::refuse(const RaceUpload& upload,
                                                  const std::vector<format::Sample>& samples,
                                                  PathPrint* print) const {
  if (!trackdata::isTrack(upload.track)) return "no such track";
  // The upload names the slot for the player who downloads it: the other one.
  const int recordedSlot = upload.startSide == 2 ? 1 : 2;
  const PathReplay replay = replayPath(upload.track, recordedSlot, upload.carType, samples);
  const CarLimits limits = carLimits(upload.carType);
  if (replay.fastest > limits.topSpeed * kTopSpeedMargin) {
    return formatted("the car moves faster than its class can (%.0f units/s at sample %ld, top speed %.0f)",
                     replay.fastest, replay.fastestSample, limits.topSpeed);
  }
  if (replay.tightest < -kWallGive) {
    return formatted("the car leaves the dirt (%.1f units into the wall at sample %ld, %.1f allowed)",
                     -replay.tightest, replay.tightestSample, kWallGive);
  }
  if (replay.hardestPush > kKickMargin) {
    return formatted(
        "the car speeds up or swerves harder than its class can (%.1f times its engine at sample %ld)",
        replay.hardestPush, replay.hardestPushSample, 0);
  }
  if (replay.sharpestTurn > limits.turn + kTurnMargin) {
    return formatted(
        "the car turns faster than its class can (%.1f degrees a frame at sample %ld, %.0f at most)",
        replay.sharpestTurn, replay.sharpestTurnSample, limits.turn);
  }
  if (!replay.finish) {
    return "the path does not complete " + std::to_string(protocol::kRaceLaps) +
           " laps through the checkpoints in order (" + std::to_string(replay.laps) + " counted)";
  }
  if (replay.samplesAfterFinish > kMaxSamplesAfterFinish) {
    return "the recording goes on " + std::to_string(replay.samplesAfterFinish) +
           " samples after the finish (" + std::to_string(kMaxSamplesAfterFinish) + " at most)";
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
  if (print) *print = printOf(replay);
  return std::nullopt;
}

}  // namespace dh::server

namespace dh::server {

void TrackPathCheck::fingerprint(const RaceUpload& upload, const std::vector<format::Sample>& samples,
                                 PathPrint& print) const {
  const int recordedSlot = upload.startSide == 2 ? 1 : 2;
  print = printOf(replayPath(upload.track, recordedSlot, upload.carType, samples));
}

bool TrackPathCheck::samePath(std::string_view a, std::string_view b) const {
  return server::samePath(a, b);
}

std::int64_t TrackPathCheck::printKeyTolerance() const {
  return kPrintKeyTolerance;
}

}  // namespace dh::server

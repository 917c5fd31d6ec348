#include "server/verify/track_path_check.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "formats/protocol.hpp"
#include "race/data/track_data.hpp"
#include "server/verify/car_limits.hpp"
#include "server/verify/path_print.hpp"
#include "server/verify/track_surface.hpp"

namespace dh::server {
namespace {

constexpr int kSensors = 8;  // 0 is the start/finish line, 1 to 7 the checkpoints

// A sensor rectangle with its axes worked out once.
struct Sensor {
  trackdata::SensorRect rect;
  double c = 1, s = 0;  // cosine and sine of its rotation
  double radius = 0;    // half its diagonal
};

// Whether a stretch starting at (ax, ay) of length `stretch` stays out of reach of the sensor by
// far (the usual case), cheaply: no body of `reach` (the car's half width and half length,
// added) can touch it then.
bool outOfReach(const Sensor& sensor, double ax, double ay, double stretch, double reach) {
  const double far = sensor.radius + reach * std::numbers::sqrt2 + stretch;
  const double ox = ax - sensor.rect.x, oy = ay - sensor.rect.y;
  return ox * ox + oy * oy > far * far;
}

Sensor sensorOf(const trackdata::SensorRect& rect) {
  const double angle = rect.rotation * std::numbers::pi / 180.0;
  return {rect, std::cos(angle), std::sin(angle),
          std::sqrt(rect.width * rect.width + rect.height * rect.height) / 2};
}

double length(double x, double y) {
  return std::sqrt(x * x + y * y);
}

// Parameter in [0, 1] where the segment from a to b first comes within reach of the rotated
// rectangle (its box grown by the car's reach along each of its sides: the car's body touches it
// there), or nullopt when it never does. `stretch` is the segment's length, `hc` and `hs` the
// cosine and sine of the heading.
std::optional<double> entryAlong(const Sensor& sensor, double ax, double ay, double bx, double by,
                                 double stretch, const CarLimits& car, double hc, double hs) {
  const trackdata::SensorRect& rect = sensor.rect;
  if (outOfReach(sensor, ax, ay, stretch, car.halfWidth + car.halfLength)) return std::nullopt;
  auto local = [&](double x, double y) {
    const double dx = x - rect.x;
    const double dy = y - rect.y;
    return std::array<double, 2>{dx * sensor.c + dy * sensor.s, -dx * sensor.s + dy * sensor.c};
  };
  const auto a = local(ax, ay);
  const auto b = local(bx, by);
  // the heading turned into the sensor's frame: cos and sin of (heading - rotation)
  const double along = std::abs(hc * sensor.c + hs * sensor.s),
               across = std::abs(hs * sensor.c - hc * sensor.s);
  const double half[2] = {rect.width / 2 + car.halfWidth * along + car.halfLength * across,
                          rect.height / 2 + car.halfWidth * across + car.halfLength * along};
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

// The line and the checkpoints in the race's order, touched and counted as the race counts them.
class LapCount {
 public:
  LapCount(int track, const CarLimits& car) : car_(car) {
    sensors_[0] = sensorOf(trackdata::startFinishRect(track));
    const auto checkpoints = trackdata::checkpointRects(track);
    for (int k = 0; k < 7; ++k) sensors_[k + 1] = sensorOf(checkpoints[k]);
  }

  // The stretch from (x, y) to (nx, ny), covering `frames` frames that end on `frameEnd`.
  void stretch(double x, double y, double nx, double ny, double heading, double frameEnd, double frames,
               PathReplay& replay) {
    std::array<std::pair<double, int>, kSensors> touches;
    int touchCount = 0;
    const double h = heading * std::numbers::pi / 180.0;
    const double hc = std::cos(h), hs = std::sin(h);
    const double stretch = length(nx - x, ny - y);
    for (int id = 0; id < kSensors; ++id) {
      const auto entry = entryAlong(sensors_[id], x, y, nx, ny, stretch, car_, hc, hs);
      if (entry && !touching_[id]) touches[touchCount++] = {*entry, id};
      touching_[id] = entry.has_value();
    }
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
  const CarLimits& car_;
  std::array<Sensor, kSensors> sensors_;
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
  Straights(int track, const CarLimits& car) : car_(car) {
    const trackdata::TrackPaths& p = trackdata::paths(track);
    for (int line = 1; line <= 2; ++line) {
      for (int start = 0; start <= 1; ++start) {
        for (int point = 1; point <= (start ? 2 : 6); ++point) {
          const bool straight = start ? false : p.checks[line - 1][point - 1].onStraight;
          triggers_.push_back(
              {sensorOf(trackdata::pointTriggerRect(track, line, point, start != 0)), straight});
        }
      }
    }
    touching_.assign(triggers_.size(), false);
    // Which triggers a stretch starting in each square of a coarse grid can reach: a stretch
    // longer than a car under its top speed covers is refused for its speed anyway.
    const double longest =
        car.topSpeed * kTopSpeedMargin * format::kFramesPerLaterSample / format::kFramesPerSecond;
    const double reach =
        (car.halfWidth + car.halfLength) * std::numbers::sqrt2 + longest + kSquare * std::numbers::sqrt2 / 2;
    longest_ = longest;
    near_.resize(kColumns * kRows);
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const double cx = (column + 0.5) * kSquare, cy = (row + 0.5) * kSquare;
        for (std::size_t i = 0; i < triggers_.size(); ++i) {
          const Sensor& t = triggers_[i].sensor;
          if (length(cx - t.rect.x, cy - t.rect.y) <= t.radius + reach)
            near_[row * kColumns + column].push_back(i);
        }
      }
    }
  }

  // The stretch of a sample; true when the handling bonus may have pushed the car in it or in the
  // sample before (the two whose pushes one check sees).
  bool mayHaveBonus(double x, double y, double nx, double ny, double heading) {
    const double h = heading * std::numbers::pi / 180.0;
    const double hc = std::cos(h), hs = std::sin(h);
    const double stretch = length(nx - x, ny - y);
    const bool before = straight_;
    // A trigger out of the square's list was out of reach of the stretch before too (a trigger the
    // car touches is near it), so its touch stays off.
    const int column = static_cast<int>(std::floor(x / kSquare)),
              row = static_cast<int>(std::floor(y / kSquare));
    const bool inGrid = column >= 0 && row >= 0 && column < kColumns && row < kRows;
    if (inGrid && stretch <= longest_)
      return visit(near_[row * kColumns + column], x, y, nx, ny, stretch, hc, hs, before);
    std::vector<std::size_t> all(triggers_.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    return visit(all, x, y, nx, ny, stretch, hc, hs, before);
  }

 private:
  bool visit(const std::vector<std::size_t>& candidates, double x, double y, double nx, double ny,
             double stretch, double hc, double hs, bool before) {
    const double reach = car_.halfWidth + car_.halfLength;
    bool changed = false;
    double latest = -1;
    for (const std::size_t i : candidates) {
      if (outOfReach(triggers_[i].sensor, x, y, stretch, reach)) {
        touching_[i] = false;
        continue;
      }
      const auto entry = entryAlong(triggers_[i].sensor, x, y, nx, ny, stretch, car_, hc, hs);
      if (entry && !touching_[i] && *entry >= latest) {
        latest = *entry;
        changed = changed || triggers_[i].straight != straight_;
        straight_ = triggers_[i].straight;
      }
      touching_[i] = entry.has_value();
    }
    const bool now = !before || !straight_ || changed;
    const bool either = now || previous_;
    previous_ = now;
    return either;
  }

  static constexpr double kSquare = 64;
  static constexpr int kColumns = static_cast<int>(trackdata::kWorldWidth / kSquare) + 1;
  static constexpr int kRows = static_cast<int>(trackdata::kWorldHeight / kSquare) + 1;

  struct Trigger {
    Sensor sensor;
    bool straight;
  };
  const CarLimits& car_;
  std::vector<Trigger> triggers_;
  std::vector<char> touching_;
  std::vector<std::vector<std::size_t>> near_;  // by square of the grid
  double longest_ = 0;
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
  LapCount laps(track, physics.limits());
  Straights straights(track, physics.limits());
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
    if (replay.finish)
      ++replay.samplesAfterFinish;
    else
      laps.stretch(x - drift, y - drift, nx - nextDrift, ny - nextDrift, samples[i].rotation,
                   static_cast<double>(format::frameOfSample(number)), static_cast<double>(frames), replay);
    const bool bonus =
        straights.mayHaveBonus(x - drift, y - drift, nx - nextDrift, ny - nextDrift, samples[i].rotation);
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

bool TrackPathCheck::samePath(std::string_view a, std::string_view b) const {
  return server::samePath(a, b);
}

std::int64_t TrackPathCheck::printKeyTolerance() const {
  return kPrintKeyTolerance;
}

}  // namespace dh::server

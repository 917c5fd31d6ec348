#include "server/verify/track_sensors.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>

#include "formats/recording.hpp"
#include "race/data/game_counts.hpp"

namespace dh::server {
namespace {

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

TrackSensors sensorsOf(int track, int carType) {
  const CarLimits car = carLimits(carType);
  std::vector<Sensor> lap{sensorOf(trackdata::startFinishRect(track))};
  for (const auto& rect : trackdata::checkpointRects(track)) lap.push_back(sensorOf(rect));
  std::vector<Sensor> triggers;
  std::vector<bool> onStraight;
  const trackdata::TrackPaths& p = trackdata::paths(track);
  for (int line = 1; line <= 2; ++line) {
    for (int start = 0; start <= 1; ++start) {
      for (int point = 1; point <= (start ? 2 : 6); ++point) {
        triggers.push_back(sensorOf(trackdata::pointTriggerRect(track, line, point, start != 0)));
        onStraight.push_back(start ? false : p.checks[line - 1][point - 1].onStraight);
      }
    }
  }
  NearSensors nearLap(lap, car), nearTriggers(triggers, car);
  return {std::move(lap), std::move(triggers), std::move(onStraight), std::move(nearLap),
          std::move(nearTriggers)};
}

}  // namespace

void Heading::make() {
  if (made_) return;
  const double h = degrees_ * std::numbers::pi / 180.0;
  c_ = std::cos(h);
  s_ = std::sin(h);
  made_ = true;
}

std::optional<double> entryAlong(const Sensor& sensor, double ax, double ay, double bx, double by,
                                 double stretch, const CarLimits& car, Heading& heading) {
  const trackdata::SensorRect& rect = sensor.rect;
  if (outOfReach(sensor, ax, ay, stretch, car.halfWidth + car.halfLength)) return std::nullopt;
  auto local = [&](double x, double y) {
    const double dx = x - rect.x;
    const double dy = y - rect.y;
    return std::array<double, 2>{dx * sensor.c + dy * sensor.s, -dx * sensor.s + dy * sensor.c};
  };
  const auto a = local(ax, ay);
  const auto b = local(bx, by);
  // Both ends beyond the same side of the box grown by the body at any heading (by at most its
  // half diagonal): no touch, whatever the heading. The usual case near a long thin sensor.
  const double body = std::sqrt(car.halfWidth * car.halfWidth + car.halfLength * car.halfLength);
  const double most[2] = {rect.width / 2 + body, rect.height / 2 + body};
  for (int axis = 0; axis < 2; ++axis) {
    if ((a[axis] > most[axis] && b[axis] > most[axis]) || (a[axis] < -most[axis] && b[axis] < -most[axis]))
      return std::nullopt;
  }
  // the heading turned into the sensor's frame: cos and sin of (heading - rotation)
  const double along = std::abs(heading.c() * sensor.c + heading.s() * sensor.s),
               across = std::abs(heading.s() * sensor.c - heading.c() * sensor.s);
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

NearSensors::NearSensors(const std::vector<Sensor>& sensors, const CarLimits& car) {
  // A stretch longer than a car under its top speed covers in a sample is refused for its
  // speed anyway; for those, any sensor may be in reach.
  longest_ = car.topSpeed * kTopSpeedMargin * format::kFramesPerLaterSample / format::kFramesPerSecond;
  // outOfReach for every start in the square: its distance from the square's middle is at
  // most half the square's diagonal.
  const double reach =
      (car.halfWidth + car.halfLength) * std::numbers::sqrt2 + longest_ + kSquare * std::numbers::sqrt2 / 2;
  near_.resize(static_cast<std::size_t>(kColumns * kRows));
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const double cx = (column + 0.5) * kSquare, cy = (row + 0.5) * kSquare;
      for (std::size_t i = 0; i < sensors.size(); ++i) {
        const Sensor& t = sensors[i];
        const double dx = cx - t.rect.x, dy = cy - t.rect.y;
        if (std::sqrt(dx * dx + dy * dy) <= t.radius + reach)
          near_[static_cast<std::size_t>(row * kColumns + column)].push_back(static_cast<std::uint8_t>(i));
      }
    }
  }
}

const std::vector<std::uint8_t>* NearSensors::at(double x, double y) const {
  const int column = static_cast<int>(std::floor(x / kSquare)),
            row = static_cast<int>(std::floor(y / kSquare));
  if (column < 0 || row < 0 || column >= kColumns || row >= kRows) return nullptr;
  return &near_[static_cast<std::size_t>(row * kColumns + column)];
}

const TrackSensors& trackSensors(int track, int carType) {
  constexpr int kCarTypes = kClasses;
  static std::array<std::unique_ptr<TrackSensors>, kTracks * kCarTypes> made;
  static std::array<std::once_flag, kTracks * kCarTypes> once;
  carType = race::carClassByIndex(carType).index;  // an unknown type is read as the race reads it
  const auto at = static_cast<std::size_t>((track - 1) * kCarTypes + (carType - 1));
  std::call_once(once[at], [&] { made[at] = std::make_unique<TrackSensors>(sensorsOf(track, carType)); });
  return *made[at];
}

}  // namespace dh::server

#include "tests/server/support/race_maker.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "formats/base64.hpp"
#include "formats/numbers.hpp"
#include "formats/protocol.hpp"
#include "race/data/track_data.hpp"
#include "race/engine/autopilot.hpp"

namespace dh::test {
namespace {

struct Point {
  double x, y;
};

constexpr double kRad = std::numbers::pi / 180;
// What the damping leaves of the velocity each frame, and the largest change of velocity the
// maker asks of a frame's push: for speeds up to about 350 well inside what the weakest engine
// of any class gives (about 19 units/s), so such a race passes for any class; faster routes
// push as hard as their speed needs, which no engine can.
constexpr double kKeep = 1 / (1 + 1.0 / format::kFramesPerSecond);
double pushFor(double speed) {
  return std::max(14.0, 1.3 * speed * (1 - kKeep) / kKeep);
}

// The line of the lane, or one that weaves about it: the two lines a little inside and outside
// of the lane, point by point (both run through the same rays from the track's centre).
std::vector<trackdata::Vec2> weavingLine(const RaceRoute& route) {
  if (route.weave == 0) return race::Autopilot(route.track, route.lane).line();
  constexpr double kWidth = 0.1;
  const auto inner = race::Autopilot(route.track, route.lane - kWidth).line();
  const auto outer = race::Autopilot(route.track, route.lane + kWidth).line();
  std::vector<trackdata::Vec2> line(inner.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    // three waves a lap (never in step with the eight sensors), started where the weave says
    const double w =
        0.5 +
        0.5 * std::sin(2 * std::numbers::pi *
                       (3 * static_cast<double>(i) / static_cast<double>(line.size()) + route.weave / 11.0));
    line[i] = {inner[i].x + (outer[i].x - inner[i].x) * w, inner[i].y + (outer[i].y - inner[i].y) * w};
  }
  return line;
}

// A car that holds its speed round a line through the middle of the dirt: each frame it pushes
// its velocity toward the line a little way ahead, no harder than an engine can.
class LineDriver {
 public:
  LineDriver(const RaceRoute& route) : route_(route), line_(weavingLine(route)) {
    const auto slot = trackdata::ghostSlots(route.track)[route.slot - 1];
    at_ = {slot.x, slot.y};
    heading_ = slot.heading;
  }

  void frame() {
    const Point target = ahead();
    const double tx = target.x - at_.x, ty = target.y - at_.y;
    const double length = std::max(1e-9, std::hypot(tx, ty));
    const double wantX = tx / length * route_.speed, wantY = ty / length * route_.speed;
    double px = wantX / kKeep - vx_, py = wantY / kKeep - vy_;
    const double push = std::hypot(px, py);
    if (const double most = pushFor(route_.speed); push > most) px *= most / push, py *= most / push;
    vx_ = (vx_ + px) * kKeep;
    vy_ = (vy_ + py) * kKeep;
    at_ = {at_.x + vx_ / format::kFramesPerSecond, at_.y + vy_ / format::kFramesPerSecond};
    if (std::hypot(vx_, vy_) > 1) {
      // the nose where the car goes; 0 points up and grows clockwise, never reduced to one turn
      const double wanted = std::atan2(vx_, -vy_) / kRad;
      heading_ += std::clamp(std::remainder(wanted - heading_, 360.0), -8.0, 8.0);
    }
  }

  Point at() const { return at_; }
  double heading() const { return heading_; }

 private:
  Point ahead() {
    // The nearest point of the line, by squared distance (the same point, without a root per point).
    double best = 1e300;
    for (std::size_t i = 0; i < line_.size(); ++i) {
      const double dx = line_[i].x - at_.x, dy = line_[i].y - at_.y;
      const double d = dx * dx + dy * dy;
      if (d < best) best = d, nearest_ = i;
    }
    std::size_t target = nearest_;
    for (double run = 0; run < 60 + 0.15 * route_.speed;) {
      const std::size_t next = (target + 1) % line_.size();
      run += std::hypot(line_[next].x - line_[target].x, line_[next].y - line_[target].y);
      target = next;
    }
    Point p{line_[target].x, line_[target].y};
    if (route_.skipCheckpoint) {
      // beside the checkpoint, beyond the outer wall: it is then not crossed
      const auto c = trackdata::checkpointRects(route_.track)[route_.skipCheckpoint - 1];
      const double dx = p.x - c.x, dy = p.y - c.y;
      if (std::hypot(dx, dy) < 120) {
        const double outX = c.x - 1000, outY = c.y - 500, out = std::hypot(outX, outY);
        p = {p.x + outX / out * 200, p.y + outY / out * 200};
      }
    }
    return p;
  }

  RaceRoute route_;
  std::vector<trackdata::Vec2> line_;
  std::size_t nearest_ = 0;
  Point at_{};
  double vx_ = 0, vy_ = 0;
  double heading_ = -90;
};

}  // namespace

MadeRace makeRace(const RaceRoute& route) {
  LineDriver car(route);
  const auto line = trackdata::startFinishRect(route.track);
  MadeRace made;
  Point sampled = car.at();
  long firstCrossing = 0, crossings = 0, finished = 0;
  // Drives until the laps are done, then three seconds more, as the game records on.
  for (long frame = 1; frame < 30L * 400 && (!finished || frame <= finished + 90); ++frame) {
    const Point before = car.at();
    car.frame();
    const Point now = car.at();
    // the line is crossed leftward on the top straight
    if (before.x >= line.x && now.x < line.x && now.y < 500 && !finished) {
      if (crossings++ == 0) firstCrossing = frame;
      if (crossings == route.laps + 1) {
        finished = frame;
        made.timer = std::round((finished - firstCrossing) * 100.0 / format::kFramesPerSecond) / 100;
      }
    }
    if (!format::isSampleFrame(frame)) continue;
    made.recording += format::formatSample({sampled.x - now.x, sampled.y - now.y, car.heading()});
    sampled = now;
    ++made.samples;
  }
  made.recording += format::kRecordingEnd;
  return made;
}

double laneLength(int track, double lane) {
  const auto line = race::Autopilot(track, lane).line();
  double length = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto& a = line[i];
    const auto& b = line[(i + 1) % line.size()];
    length += std::hypot(b.x - a.x, b.y - a.y);
  }
  return length;
}

format::Form uploadForm(const std::string& userId, int track, const std::string& recording, double timer,
                        int slot, int car, int carType, int carNumber) {
  using namespace protocol::upload;
  return {field(kImageFile, format::base64Encode(recording)),
          fixed(kImageFilename),
          fixed(kGame),
          field(kUserId, userId),
          field(kTrack, std::to_string(track)),
          fixed(kNumLaps),
          field(kKart, std::to_string(car)),
          field(kTimer, format::formatNumber(timer)),
          field(kStartSide, slot == 1 ? "2" : "1"),
          field(kCarType, std::to_string(carType)),
          field(kCarNumber, std::to_string(carNumber))};
}

}  // namespace dh::test

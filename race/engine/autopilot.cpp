#include "race/engine/autopilot.hpp"

#include <cmath>
#include <numbers>
#include <span>

#include "maths/portable_trig.hpp"
#include "race/data/track_data.hpp"
#include "race/rules/driving_model.hpp"

namespace dh::race {
namespace {

constexpr double kRad = std::numbers::pi / 180;
constexpr int kSamples = 360;

// Distance along a ray from (cx, cy) in direction (dx, dy) to where it leaves a convex ring.
double rayExit(std::span<const trackdata::Vec2> ring, double cx, double cy, double dx, double dy) {
  double best = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const trackdata::Vec2& a = ring[(i + ring.size() - 1) % ring.size()];
    const trackdata::Vec2& b = ring[i];
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double den = dx * ey - dy * ex;
    if (std::abs(den) < 1e-12) continue;
    const double t = ((a.x - cx) * ey - (a.y - cy) * ex) / den;
    const double u = ((a.x - cx) * dy - (a.y - cy) * dx) / den;
    if (t > 0 && u >= 0 && u <= 1) best = std::max(best, t);
  }
  return best;
}

double wrap(double degrees) {
  while (degrees > 180) degrees -= 360;
  while (degrees <= -180) degrees += 360;
  return degrees;
}

}  // namespace

Autopilot::Autopilot(int track, double lane, double reach) : reach_(reach) {
  const trackdata::TrackGeometry& g = trackdata::geometry(track);
  const double cx = trackdata::kWorldWidth / 2, cy = trackdata::kWorldHeight / 2;
  // anticlockwise on screen: the screen angle falls as the cars go round
  for (int i = 0; i < kSamples; ++i) {
    const double a = -90 - i * 360.0 / kSamples;
    const double dx = maths::cos(a * kRad), dy = maths::sin(a * kRad);
    const double in = rayExit(g.island, cx, cy, dx, dy);
    const double out = rayExit(g.outer, cx, cy, dx, dy);
    const double r = in + (out - in) * lane;
    line_.push_back({cx + dx * r, cy + dy * r});
  }
}

int Autopilot::steer(const AutopilotView& car) const {
  // nearest point of the line, then a target further along it
  std::size_t nearest = 0;
  double bestD = 1e18;
  for (std::size_t i = 0; i < line_.size(); ++i) {
    const double d = maths::hypot(line_[i].x - car.x, line_[i].y - car.y);
    if (d < bestD) {
      bestD = d;
      nearest = i;
    }
  }
  const double speed = maths::hypot(car.vx, car.vy);
  const double lookahead = (90 + 0.3 * speed) * reach_;
  std::size_t target = nearest;
  for (double run = 0; run < lookahead;) {
    const std::size_t next = (target + 1) % line_.size();
    run += maths::hypot(line_[next].x - line_[target].x, line_[next].y - line_[target].y);
    target = next;
  }
  const double tx = line_[target].x - car.x, ty = line_[target].y - car.y;
  const double tl = std::max(1e-9, maths::hypot(tx, ty));
  // push where the velocity has to go: toward the target at the present speed, plus a
  // correction of the present velocity's error
  const double ux = tx / tl * std::max(speed, 60.0), uy = ty / tl * std::max(speed, 60.0);
  const double gain = 1.5;
  const double px = ux + (ux - car.vx) * gain, py = uy + (uy - car.vy) * gain;
  const double wanted = maths::atan2(px, -py) / kRad;
  // what the car will still turn by itself once released
  const double pending = selfTurnAfterRelease(car.rightRate) - selfTurnAfterRelease(car.leftRate);
  const double error = wrap(wanted - car.heading - pending);
  const double threshold = 4;
  if (error > threshold) return 1;
  if (error < -threshold) return -1;
  return 0;
}

}  // namespace dh::race

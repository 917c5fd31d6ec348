#include "server/leaderboards/lap_floor.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "race/data/track_data.hpp"
#include "server/verify/track_path_check.hpp"

namespace dh::server {
namespace {

constexpr int kSensors = 8;  // the line, then checkpoints 1 to 7, in the order a lap takes them

struct Point {
  double x = 0;
  double y = 0;
};

double distance(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// A sensor as the car's centre touches it: its rectangle grown by the touch margin, kept as
// a centre, two unit axes and the half sizes along them.
struct Box {
  Point centre;
  Point axisX, axisY;
  double halfX = 0, halfY = 0;

  explicit Box(const trackdata::SensorRect& rect) : centre{rect.x, rect.y} {
    const double angle = rect.rotation * std::numbers::pi / 180.0;
    axisX = {std::cos(angle), std::sin(angle)};
    axisY = {-std::sin(angle), std::cos(angle)};
    halfX = rect.width / 2 + TrackPathCheck::kTouchMargin;
    halfY = rect.height / 2 + TrackPathCheck::kTouchMargin;
  }
  Point at(double u, double v) const {
    return {centre.x + u * axisX.x + v * axisY.x, centre.y + u * axisX.y + v * axisY.y};
  }
  Point local(Point p) const {
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    return {dx * axisX.x + dy * axisX.y, dx * axisY.x + dy * axisY.y};
  }
};

// Where the segment from a to b passes through the box, if it does: the middle of the part
// inside (Liang-Barsky clipping in the box's own axes).
std::optional<Point> throughBox(const Box& box, Point a, Point b) {
  const Point la = box.local(a), lb = box.local(b);
  const double start[2] = {la.x, la.y}, delta[2] = {lb.x - la.x, lb.y - la.y};
  const double half[2] = {box.halfX, box.halfY};
  double enter = 0, leave = 1;
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(delta[axis]) < 1e-12) {
      if (std::abs(start[axis]) > half[axis]) return std::nullopt;
      continue;
    }
    double t0 = (-half[axis] - start[axis]) / delta[axis];
    double t1 = (half[axis] - start[axis]) / delta[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return std::nullopt;
  }
  const double t = (enter + leave) / 2;
  return Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// The point of the box edge from p to q that makes the way a -> point -> b shortest; the
// length is convex along the edge, so a ternary search finds it.
Point bestOnEdge(Point p, Point q, Point a, Point b) {
  auto along = [&](double t) { return Point{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)}; };
  auto cost = [&](double t) { return distance(a, along(t)) + distance(along(t), b); };
  double low = 0, high = 1;
  for (int i = 0; i < 80; ++i) {
    const double m1 = low + (high - low) / 3, m2 = high - (high - low) / 3;
    if (cost(m1) < cost(m2))
      high = m2;
    else
      low = m1;
  }
  return along((low + high) / 2);
}

// The point of the box on the shortest way from a to b.
Point bestInBox(const Box& box, Point a, Point b) {
  if (auto inside = throughBox(box, a, b)) return *inside;
  const std::array<Point, 4> corners{box.at(-box.halfX, -box.halfY), box.at(box.halfX, -box.halfY),
                                     box.at(box.halfX, box.halfY), box.at(-box.halfX, box.halfY)};
  Point best = corners[0];
  double bestCost = INFINITY;
  for (int edge = 0; edge < 4; ++edge) {
    const Point candidate = bestOnEdge(corners[edge], corners[(edge + 1) % 4], a, b);
    const double cost = distance(a, candidate) + distance(candidate, b);
    if (cost < bestCost) {
      bestCost = cost;
      best = candidate;
    }
  }
  return best;
}

double loopLength(const std::array<Point, kSensors>& points) {
  double length = 0;
  for (int i = 0; i < kSensors; ++i) length += distance(points[i], points[(i + 1) % kSensors]);
  return length;
}

}  // namespace

double shortestLapLength(int track) {
  std::vector<Box> boxes{Box(trackdata::startFinishRect(track))};
  for (const auto& rect : trackdata::checkpointRects(track)) boxes.emplace_back(rect);
  std::array<Point, kSensors> points;
  for (int i = 0; i < kSensors; ++i) points[i] = boxes[i].centre;
  // Moving one point at a time to its best place given its neighbours never lengthens the
  // loop; the problem is convex, so this settles on the shortest loop.
  double length = loopLength(points);
  for (int round = 0; round < 500; ++round) {
    for (int i = 0; i < kSensors; ++i)
      points[i] = bestInBox(boxes[i], points[(i + kSensors - 1) % kSensors], points[(i + 1) % kSensors]);
    const double shorter = loopLength(points);
    const bool settled = length - shorter < 1e-9;
    length = shorter;
    if (settled) break;
  }
  return length;
}

std::int64_t lapFloorMs(int track) {
  if (!trackdata::isTrack(track)) return 0;
  return static_cast<std::int64_t>(
      std::floor(shortestLapLength(track) / trackdata::kFastestCarTopSpeed * 1000));
}

}  // namespace dh::server

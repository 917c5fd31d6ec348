#pragma once
// Plain value types of the track tables. No platform dependency: the online race service
// links the same tables to check uploaded races.
#include <array>
#include <span>

namespace dh::trackdata {

struct Vec2 {
  double x = 0;
  double y = 0;
};

// A convex solid polygon of the "Track" body: `count` vertices as x, y pairs relative to the
// world centre.
struct Piece {
  int count = 0;
  std::array<double, 16> xy{};
};

// The shape of one oval: the infield island and the outer wall as convex rings in world
// coordinates (clockwise on screen), and the solid pieces built from them.
struct TrackGeometry {
  std::span<const Vec2> island;
  std::span<const Vec2> outer;
  std::span<const Piece> pieces;
};

// A checkpoint sensor: centre in world coordinates and rotation 0 (across the ends) or 90.
struct CheckPointRow {
  double x = 0;
  double y = 0;
  double rotation = 0;
};

// A racing-line point's target position.
struct PointRow {
  double x = 0;
  double y = 0;
};

// A racing-line point's trigger: offset from the target, rotation, and whether the point
// begins a straight.
struct CheckRow {
  double x = 0;
  double y = 0;
  double rotation = 0;
  bool onStraight = false;
};

struct TrackPaths {
  std::array<CheckPointRow, 7> checkPoints;
  std::array<std::array<PointRow, 6>, 2> points;       // lines 1 and 2
  std::array<std::array<PointRow, 2>, 2> pointsStart;  // start points 1 and 2 of each line
  std::array<std::array<CheckRow, 6>, 2> checks;
  std::array<std::array<CheckRow, 2>, 2> checksStart;
};

}  // namespace dh::trackdata

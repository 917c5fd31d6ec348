#pragma once
// Plain value types of the track tables. No platform dependency: the online race service
// links the same tables to check uploaded races.
#include <array>
#include <span>

namespace dh::trackdata {

// Every oval has seven checkpoints and two racing lines of six points, each line with two
// start points that lead the cars off the grid onto it.
inline constexpr int kCheckpointCount = 7;
inline constexpr int kRacingLines = 2;
inline constexpr int kLinePoints = 6;
inline constexpr int kLineStartPoints = 2;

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
  std::array<CheckPointRow, kCheckpointCount> checkPoints;
  std::array<std::array<PointRow, kLinePoints>, kRacingLines> points;  // lines 1 and 2
  std::array<std::array<PointRow, kLineStartPoints>, kRacingLines> pointsStart;
  std::array<std::array<CheckRow, kLinePoints>, kRacingLines> checks;
  std::array<std::array<CheckRow, kLineStartPoints>, kRacingLines> checksStart;
};

}  // namespace dh::trackdata

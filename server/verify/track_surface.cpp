#include "server/verify/track_surface.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <numbers>
#include <span>
#include <vector>

#include "race/data/game_counts.hpp"
#include "race/data/track_data.hpp"

namespace dh::server {
namespace {

struct Nearest {
  double distance = 1e300;  // to the ring's edge
  bool inside = false;
};

// The nearest point of a closed ring of vertices, and whether (x, y) lies inside it (crossing
// rule, so the ring need not be convex).
Nearest nearestOnRing(std::span<const trackdata::Vec2> ring, double x, double y) {
  Nearest best;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const trackdata::Vec2& a = ring[j];
    const trackdata::Vec2& b = ring[i];
    if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) best.inside = !best.inside;
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double length2 = ex * ex + ey * ey;
    double t = length2 > 0 ? ((x - a.x) * ex + (y - a.y) * ey) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = a.x + t * ex - x, dy = a.y + t * ey - y;
    best.distance = std::min(best.distance, dx * dx + dy * dy);
  }
  best.distance = std::sqrt(best.distance);
  return best;
}

// The distances at the middles of the grid's squares, by track.
constexpr double kCell = 16;
constexpr int kColumns = static_cast<int>(trackdata::kWorldWidth / kCell);
constexpr int kRows = static_cast<int>(trackdata::kWorldHeight / kCell);
const double kHalfDiagonal = kCell * std::numbers::sqrt2 / 2;

const std::vector<float>& gridOf(int track) {
  static std::array<std::vector<float>, kTracks> grids;
  static std::array<std::once_flag, kTracks> made;
  std::call_once(made[track - 1], [track] {
    auto& grid = grids[track - 1];
    grid.resize(static_cast<std::size_t>(kColumns * kRows));
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column)
        grid[row * kColumns + column] =
            static_cast<float>(dirtDistance(track, (column + 0.5) * kCell, (row + 0.5) * kCell));
  });
  return grids[track - 1];
}

}  // namespace

double dirtDistanceAtLeast(int track, double x, double y) {
  const int column = static_cast<int>(std::floor(x / kCell)), row = static_cast<int>(std::floor(y / kCell));
  if (column < 0 || row < 0 || column >= kColumns || row >= kRows) return dirtDistance(track, x, y);
  // the float of the grid may be off by a little more than a double
  return gridOf(track)[row * kColumns + column] - kHalfDiagonal - 0.01;
}

double dirtDistance(int track, double x, double y) {
  const trackdata::TrackGeometry& g = trackdata::geometry(track);
  const Nearest outer = nearestOnRing(g.outer, x, y);
  const Nearest island = nearestOnRing(g.island, x, y);
  const double fromOuter = outer.inside ? outer.distance : -outer.distance;
  const double fromIsland = island.inside ? -island.distance : island.distance;
  return std::min(fromOuter, fromIsland);
}

}  // namespace dh::server

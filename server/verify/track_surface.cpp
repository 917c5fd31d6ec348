#include "server/verify/track_surface.hpp"

#include <algorithm>
#include <cmath>
#include <span>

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

}  // namespace

double dirtDistance(int track, double x, double y) {
  const trackdata::TrackGeometry& g = trackdata::geometry(track);
  const Nearest outer = nearestOnRing(g.outer, x, y);
  const Nearest island = nearestOnRing(g.island, x, y);
  const double fromOuter = outer.inside ? outer.distance : -outer.distance;
  const double fromIsland = island.inside ? -island.distance : island.distance;
  return std::min(fromOuter, fromIsland);
}

}  // namespace dh::server

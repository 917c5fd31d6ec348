#pragma once
// A stored race as its page shows it: the recorded path replayed on the track from the slot it
// was recorded from (as another player's game replays it), and the lap splits from the counted
// crossings of the line that the upload check finds.
#include <string>
#include <vector>

namespace dh::server::site {

struct PathPoint {
  double seconds = 0;  // since the green light
  double x = 0, y = 0;
  double rotation = 0;
};

struct RacePath {
  std::vector<PathPoint> points;   // the start slot first
  std::vector<double> lapSeconds;  // lap 1 to 10
  std::vector<double> lapEndsAt;   // seconds since the green light at the end of each lap
};

// `recordedSlot` is the ghost-race slot the race was recorded from (1 or 2). An unreadable
// recording gives an empty path.
// `carType` (1 to 4) is the recorded car's class, whose body reach decides when it touches a sensor.
RacePath racePath(int track, int recordedSlot, const std::string& recording, int carType = 4);

// The path for the page's script: {"t":[...],"x":[...],"y":[...],"r":[...]}.
std::string pathJson(const RacePath& path);

// The path as the "points" of an SVG polyline, every `step`-th point (and the last).
std::string polylinePoints(const RacePath& path, std::size_t step);

}  // namespace dh::server::site

#pragma once
// A simple driver for tests and benchmarks: it follows a line through the middle of the
// racing surface and decides, frame by frame, which steering control to hold. It only
// decides; the race scene turns its decisions into touches of the race's own controls.
#include <vector>

#include "race/data/geometry_types.hpp"

namespace dh::race {

struct AutopilotView {
  double x = 0;  // the player's car, world coordinates
  double y = 0;
  double heading = 0;  // degrees
  double vx = 0;       // content units per second
  double vy = 0;
  int steering = 0;  // what is held now
  double rightRate = 3;
  double leftRate = 3;
};

class Autopilot {
 public:
  // `lane` places the line between the island (0) and the outer wall (1); `reach` scales how
  // far ahead along it the driver aims (a short reach keeps closer to a line along a wall).
  explicit Autopilot(int track, double lane = 0.42, double reach = 1);
  // The steering control to hold this frame: -1 left, 0 none, +1 right.
  int steer(const AutopilotView& car) const;
  const std::vector<trackdata::Vec2>& line() const { return line_; }

 private:
  std::vector<trackdata::Vec2> line_;  // in driving order (anticlockwise on screen)
  double reach_;
};

}  // namespace dh::race

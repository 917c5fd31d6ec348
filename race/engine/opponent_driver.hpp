#pragma once
// How an opponent drives: it aims at the next point of its racing line, swings its drawn
// heading toward it by 9 degrees a frame and is pushed straight at it; touching the point's
// trigger moves it on to the following point, and after the sixth it draws its line for the
// next lap at random.
#include <functional>

namespace dh::race {

// The heading from (x, y) toward (tx, ty) in whole degrees: the angle of the vector from the
// target to the car, raised to the next whole degree, minus 90. Lies in (-270, 90].
double bearingToward(double x, double y, double tx, double ty);

// Brings heading `h` to the same side as bearing `b` and turns it by steps of 9 degrees, so
// it comes to rest within 9 degrees below b.
double turnTowardBearing(double h, double b);

struct OpponentLineState {
  int pathId = 1;     // the racing line followed, 1 or 2
  int goToPoint = 4;  // the point aimed at, 1 to 6
  bool onStraight = false;
};

// A racing-line trigger the opponent touched.
struct PointSensor {
  int line = 1;
  int point = 1;
  bool onStraight = false;
  bool isStart = false;
};

// Applies a touched trigger; `drawLine` returns 1 or 2 with equal chance and is called only
// when the opponent goes round to point 1. Returns true when the target changed.
bool reachPoint(OpponentLineState& op, const PointSensor& sensor, bool greenLight,
                const std::function<int()>& drawLine);

}  // namespace dh::race

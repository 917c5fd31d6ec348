/*
 * Works out an opponent's heading and its next target without moving the car itself. The result of
 * bearingToward serves as `b` in turnTowardBearing, and reachPoint changes the target once the
 * awaited trigger is touched.
 */
#include "race/engine/opponent_driver.hpp"

#include <cmath>
#include <numbers>

#include "maths/portable_trig.hpp"
#include "race/data/geometry_types.hpp"

namespace dh::race {

double bearingToward(double x, double y, double tx, double ty) {
  return std::ceil(maths::atan2(y - ty, x - tx) * 180 / std::numbers::pi) - 90;
}

double turnTowardBearing(double h, double b) {
  if (b > 0 && h < -180) {
    h = 360 + h;
  } else if (b < -180 && h > 0) {
    h = h - 360;
  } else if (b < 0 && h > 180) {
    h = h - 360;
  }
  // Both tests run in turn: with b = 4, h = 0 goes to 9 and back to 0, so it rests there.
  if (h < b) h += 9;
  if (h > b) h -= 9;
  return h;
}

bool reachPoint(OpponentLineState& op, const PointSensor& sensor, bool greenLight,
                const std::function<int()>& drawLine) {
  bool advanced = false;
  // start points 1 and 2 count like points 1 and 2 of the same line
  if (sensor.line == op.pathId && greenLight && sensor.point == op.goToPoint) {
    if (op.goToPoint < trackdata::kLinePoints) {
      op.goToPoint = sensor.point + 1;
    } else {
      op.goToPoint = 1;
      op.pathId = drawLine();
    }
    advanced = true;
  }
  // Taken from whichever trigger was touched, even one that is not the target.
  op.onStraight = sensor.onStraight;
  return advanced;
}

}  // namespace dh::race

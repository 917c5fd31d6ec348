/*
 * Advances a car one frame in the state its caller keeps: the steering branch turns the heading
 * and picks the handling factor, which then scales the push. Turn rates and pitch carry over only
 * through that state, so frames must run in order.
 */
#include "race/rules/driving_model.hpp"

#include <cmath>
#include <numbers>
#include "maths/portable_trig.hpp"

namespace dh::race {
namespace {

void coastPitch(DrivingState& car) {
  if (car.pitch > 1) car.pitch -= 0.015;
}

}  // namespace

DriveResult driveFrame(DrivingState& car, const CarPower& power, bool started) {
  DriveResult out;
  const double h = car.heading * std::numbers::pi / 180;
  // Taken before steering changes the heading. Heading 270 gives dx -1, dy 0.
  const double dx = maths::sin(h), dy = -maths::cos(h);

  if (car.steering != 0) {
    double& rate = car.steering > 0 ? car.rightRate : car.leftRate;
    car.heading += car.steering * rate;
    // The rate grows after use: from 3 the frames turn 3, 3.5, 4 and so on up to 9.
    if (rate < kMaxTurnRate) rate += kTurnRateStep;
    out.handlingFactor = power.handling;
    if (started) {
      coastPitch(car);
      out.emitDirt = !car.onStraight;
    }
  } else {
    out.handlingFactor = 1;
    if (started) {
      if (car.pedal == kThrottle) {
        if (car.pitch < kMaxPitch) car.pitch += 0.005;
      } else {
        coastPitch(car);
      }
    }
    // a released car keeps turning until its rate has fallen back to 4.5
    if (car.rightRate > kSelfTurnFloor) {
      car.heading += car.rightRate;
      car.rightRate -= kTurnRateStep;
    }
    if (car.leftRate > kSelfTurnFloor) {
      car.heading -= car.leftRate;
      car.leftRate -= kTurnRateStep;
    }
  }
  // Overrides the steering branch, so turning on a straight costs or gains no push.
  if (car.onStraight) out.handlingFactor = 1;
  if (car.raceOver) coastPitch(car);

  if (started && !car.raceOver) {
    const double strength = out.handlingFactor * (power.classPower + power.speed);
    const double scale = car.pedal == kThrottle ? 1.0 : car.pedal == kBrake ? -0.5 : 0.5;
    out.impulseX = dx * strength * scale;
    out.impulseY = dy * strength * scale;
  }
  return out;
}

// Mirrors the release steps of driveFrame: from 6 it adds 6, 5.5 and 5, giving 16.5.
double selfTurnAfterRelease(double rate) {
  double total = 0;
  while (rate > kSelfTurnFloor) {
    total += rate;
    rate -= kTurnRateStep;
  }
  return total;
}

}  // namespace dh::race

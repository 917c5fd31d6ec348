#pragma once
// The player's car, frame by frame: the turn-rate sequence, the self-turning after a steering
// control is released, the handling factor, the engine pitch and the push. Pure arithmetic on
// a small state so that the race scene, the ghost race and the tests run the same rules.
namespace dh::race {

// Steering: left, none or right; the sign is the way the heading turns.
inline constexpr int kSteerLeft = -1, kSteerNone = 0, kSteerRight = 1;
// The pedal held: the throttle, none (the car rolls on at half push) or the brake.
inline constexpr int kThrottle = 1, kNoPedal = 0, kBrake = -1;

struct DrivingState {
  double heading = 270;       // degrees, 0 up, clockwise
  int steering = kSteerNone;  // kSteerLeft, kSteerNone or kSteerRight
  int pedal = kThrottle;      // kThrottle, kNoPedal or kBrake
  double rightRate = 3;       // degrees per frame
  double leftRate = 3;
  double pitch = 1;  // engine pitch, 1 to 1.6
  bool onStraight = true;
  bool raceOver = false;
};

struct CarPower {
  double classPower = 0.27;
  double speed = 0;     // the car's `Speed`
  double handling = 1;  // the car's `Handling`
};

struct DriveResult {
  double impulseX = 0;  // engine units (kg m/s), along the heading at the start of the frame
  double impulseY = 0;
  double handlingFactor = 1;
  bool emitDirt = false;
};

// One frame of the driving model; `started` is the green light. Updates heading, rates and
// pitch in `car` and returns the push to apply at the car's centre.
DriveResult driveFrame(DrivingState& car, const CarPower& power, bool started);

// Degrees the car still turns by itself after its steering is released at `rate`.
double selfTurnAfterRelease(double rate);

inline constexpr double kMinTurnRate = 3;
inline constexpr double kMaxTurnRate = 9;
inline constexpr double kTurnRateStep = 0.5;
inline constexpr double kSelfTurnFloor = 4.5;
inline constexpr double kMaxPitch = 1.6;

}  // namespace dh::race

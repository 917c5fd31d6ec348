#pragma once
// What a car of each class can do, from the race engine's own constants (race/rules/car_classes.hpp,
// the physics scale): how hard its engine pushes, how fast that makes it, how quickly it can
// turn, and the body it occupies. The verification of an upload holds the recorded path to
// these, so a change to a class in the race changes the service's limits with it.
//
// The engine per frame: the push adds at most `kick` to the velocity, then the linear damping
// multiplies it by `keep` (Box2D: 1 / (1 + step x damping)), then the car moves by velocity x
// step. Speed therefore settles where kick x keep = speed x (1 - keep).
#include "race/rules/car_classes.hpp"

namespace dh::server {

struct CarLimits {
  double kick = 0;          // largest change of velocity one frame's push makes, units per second
  double straightKick = 0;  // the same without the handling bonus, which a straight does not give
  double keep = 1;          // what the damping leaves of the velocity each frame
  double topSpeed = 0;      // fastest the engine can make the car go, units per second
  double turn = 0;          // largest turn of the heading by steering in one frame, degrees
  // The body about the car's position: half its width, and the longer of the nose and tail.
  double halfWidth = 0;
  double halfLength = 0;
};

// The class of `carType` (1 to 4) with the best car of the class (index 12), both upgrades and
// the handling factor of a car steering through a corner: nothing of that class goes faster.
CarLimits carLimits(int carType);

// Margins over the engine's figures. Speeds and velocity changes are read from positions cut to
// hundredths, so each also gets the cut's share (checked per sample in track_path_check.cpp).
inline constexpr double kTopSpeedMargin = 1.02;  // 2% over the engine's top speed
inline constexpr double kKickMargin = 1.05;      // 5% over the engine's push
inline constexpr double kTurnMargin = 0.5;       // degrees per frame over the steering's rate

}  // namespace dh::server

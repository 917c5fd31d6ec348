// The cars seen from above, for the race sprites and the garage pictures.
#pragma once

#include <cairo.h>

#include "style.hpp"

namespace dh::assets {

// The paint of car index 1 to 12; the same in every class, so a car keeps its colours.
struct Livery {
  Rgb body;
  Rgb accent;
  Rgb number;  // colour of the race number
};
Livery liveryFor(int carIndex);

// How a sprite frame poses the car.
struct CarPose {
  double yaw = 0;         // body turned by this many degrees (clockwise positive) from the heading
  double steer = 0;       // front wheels turned this many degrees from the body (clockwise positive)
  double dirt = 0;        // 0 to 1: how much dirt the rear wheels throw out
  double numberTurn = 0;  // degrees the race number is turned back, to read upright in a turned picture
};

// Length (nose to tail) and width of each class's car in sprite pixels; class index 1 to 4.
struct CarSize {
  double length, width;
};
CarSize carSize(int carClass);

// Draws car `carIndex` of class `carClass` centred on the origin, nose toward negative y, in
// sprite pixels (a frame of the sheet is 150 x 210).
void drawTopDownCar(cairo_t* cr, int carClass, int carIndex, const CarPose& pose);

}  // namespace dh::assets

#pragma once
// The fastest lap a track allows: the shortest closed path that touches the start/finish
// sensor and the seven checkpoints in the race's order, driven at the fastest car's top speed.
// Walls are ignored, so the path is never longer than any lap a car can drive, and a lap
// faster than the floor cannot have been driven.
#include <cstdint>

namespace dh::server {

// Length in world units of the shortest lap of a track (1 to 10) through its sensors, each
// grown by the touch margin of the upload check.
double shortestLapLength(int track);

// That length at the fastest car's top speed, in whole milliseconds (rounded down, so the
// floor never refuses a lap that is exactly possible). 0 for a number that is not a track.
std::int64_t lapFloorMs(int track);

}  // namespace dh::server

#pragma once
// How many take part in a race and how many of each thing it offers: the counts the race's
// rules, its tables and its screens are sized by.
#include "race/data/track_data.hpp"

namespace dh::race {

// A race is the player and three computer drivers on the track's four start slots; the ghost
// race is the player and one recorded ghost on the two start slots of their own.
inline constexpr int kOpponentCount = 3;
inline constexpr int kFieldSize = kOpponentCount + 1;
inline constexpr int kGhostFieldSize = 2;
static_assert(kFieldSize == trackdata::kGridSlots && kGhostFieldSize == trackdata::kGhostSlots,
              "one start slot for every car");

// The cameras of "Camera" 1 to 3.
inline constexpr int kCameraCount = 3;

// What an engine or a tyre upgrade adds to a car's rating (an upgrade is 0 or this).
inline constexpr int kUpgradeStep = 10;

}  // namespace dh::race

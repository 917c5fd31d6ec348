#pragma once
// The fingerprint of a race's path, by which the same race uploaded again by another player is
// recognised: when and where the car crossed the line and each checkpoint, lap after lap. Two
// races are the same when their crossings agree within a few units and a frame or two once a
// shift of the whole race in time and place is taken out (a copy started later, or from the
// other slot, or with every value nudged a little).
#include <string_view>

#include "server/service/upload_check.hpp"
#include "server/verify/track_path_check.hpp"

namespace dh::server {

// Key: frames from the car's first touch of the line to its finish, which no shift changes.
PathPrint printOf(const PathReplay& replay);

bool samePath(std::string_view a, std::string_view b);

// Races whose keys lie further apart than this are never the same.
inline constexpr std::int64_t kPrintKeyTolerance = 6;
// Root mean square of the differences, after the shift is taken out.
inline constexpr double kSamePlace = 3;  // units
inline constexpr double kSameTime = 2;   // frames

}  // namespace dh::server

#pragma once
// The score a track's leaderboard gets: the best lap in milliseconds, or a fixed score for a
// track that has no lap yet.
#include <cmath>

#include "menus/menu_layout.hpp"
#include "race/rules/lap_records.hpp"

namespace dh::menu {

inline double leaderboardScore(double bestLapSeconds, double noLapScore) {
  if (bestLapSeconds == race::kNoLapRecorded) return noLapScore;
  // Leaderboards keep whole milliseconds; 12.34 s must not become 12339.
  return std::round(bestLapSeconds * 1000);
}

}  // namespace dh::menu

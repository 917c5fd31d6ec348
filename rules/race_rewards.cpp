#include "rules/race_rewards.hpp"

#include <cstdlib>

namespace dh::rules {
namespace {

// The entry as a number, or nothing when it is not one ("12" and "12.0" are car 12).
bool asNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

int knownDifficulty(int difficulty) {
  return difficulty == 2 || difficulty == 3 ? difficulty : 1;
}

}  // namespace

int playerPlace(const std::vector<std::string>& order, int playerCar) {
  for (size_t i = 0; i < order.size(); ++i) {
    double car = 0;
    if (asNumber(order[i], car) && car == playerCar) return static_cast<int>(i) + 1;
  }
  return 1;
}

RaceReward raceReward(const std::vector<std::string>& order, int playerCar, bool newBestLap, int difficulty) {
  RaceReward r;
  r.entries = static_cast<int>(order.size());
  r.place = playerPlace(order, playerCar);
  // With no result at all (no race was run) nothing is paid for the place.
  r.placePayout = r.entries > 0 ? kPayoutPerPlace * (r.entries - r.place + 1) : 0;
  r.fastestLapBonus = newBestLap ? kFastestLapBonus : 0;
  r.difficultyBonus = (knownDifficulty(difficulty) - 1) * r.placePayout / 2;
  return r;
}

std::string difficultyName(int difficulty) {
  switch (knownDifficulty(difficulty)) {
    case 2:
      return "Medium";
    case 3:
      return "Hard";
    default:
      return "Easy";
  }
}

}  // namespace dh::rules

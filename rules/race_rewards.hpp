#pragma once
// What a race pays: the place payout, the new fastest lap bonus and the difficulty bonus of
// the single race and the championship heat, from the finishing order the race stored.
#include <string>
#include <vector>

namespace dh::rules {

inline constexpr double kPayoutPerPlace = 500;    // the last place gets one share, each place above one more
inline constexpr double kFastestLapBonus = 2000;  // a new best lap on the track

struct RaceReward {
  int place = 1;    // the player's place, 1 = first
  int entries = 0;  // cars in the result
  double placePayout = 0;
  double fastestLapBonus = 0;
  double difficultyBonus = 0;
  double total() const { return placePayout + fastestLapBonus + difficultyBonus; }
};

// The player's place in a finishing order of car indexes ("7,3,12,5" split at the commas),
// the entries compared as numbers; a result without the player's car counts as first.
int playerPlace(const std::vector<std::string>& order, int playerCar);

// The rewards of a race. Difficulty 1 easy, 2 medium, 3 hard; any other value is paid and
// named as easy.
RaceReward raceReward(const std::vector<std::string>& order, int playerCar, bool newBestLap, int difficulty);

// "Easy", "Medium" or "Hard" as the results screens name the difficulty.
std::string difficultyName(int difficulty);

}  // namespace dh::rules

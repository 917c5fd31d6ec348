#pragma once
// Who starts where: the start grid of a single race (drawn) or of a championship event (from
// its heats).
#include <array>
#include <optional>
#include <string_view>

#include "race/engine/race_counts.hpp"
#include "race/engine/race_random.hpp"

namespace dh::race {

struct GridEntry {
  int carIndex = 1;
  int slot = 1;  // 1 to kFieldSize
};

struct Grid {
  GridEntry player;
  std::array<GridEntry, kOpponentCount> opponents;  // opponents 1, 2, 3 in creation order
};

// Single race: three other car indexes drawn without repetition, the player's slot drawn
// from 1 to 4; opponent i takes slot i, the one whose number is the player's slot takes 4.
Grid drawSingleGrid(int playerCar, const RandomInt& random);

// Championship: the first four entries of "ChampHeats" are the grid from slot 1 to slot 4;
// the player's car index gives the player's slot, the other three in order are the opponents.
// A text that does not hold four distinct car indexes including the player's gives nullopt.
std::optional<Grid> championshipGrid(std::string_view champHeats, int playerCar);

}  // namespace dh::race

#pragma once
// The starting state of a new championship, written by the car selection when a car is
// confirmed for a championship, and the heat draw that every event's results draw again.
//
//   rules::writeChampionshipStart(ctx, car, classCode);   // every start key, saved
//   profile.set(keys::kChampHeats, rules::heatDraw(ctx, playerCar));
//
// All random draws go through ctx.randomInt, so a seeded run draws the same championship.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dh {
struct AppContext;
}

namespace dh::rules {

inline constexpr int kChampionshipCars = 12;
inline constexpr int kHighestRaceNumber = 99;

// The player's car index followed by the other eleven in a uniformly random order, joined
// by "," without spaces ("5,3,12,..."). Cars of `first` (an event's heat 1 already raced)
// come right after the player's, in their order.
std::string heatDraw(AppContext& ctx, int playerCar, std::span<const int> first = {});

// Twelve race numbers, entry i for car index i: the player's number at the player's car and
// distinct numbers drawn from 1 to 99 (without the player's) at the others.
std::vector<int> drawRaceNumbers(AppContext& ctx, int playerCar, int playerNumber);

// "ChampCarType", "ChampCar", "ChampTrack" 1, "ChampSession" 2, "ChampNumbers", the twelve
// "ChampPoints" 0, "ChampHeats" and "ChampPayout" false, then saves. "ChampMode" is left to
// the championship set-up's Continue.
void writeChampionshipStart(AppContext& ctx, int playerCar, std::string_view classCode);

// Numbers joined by "," without spaces.
std::string joinNumbers(const std::vector<int>& numbers);

}  // namespace dh::rules

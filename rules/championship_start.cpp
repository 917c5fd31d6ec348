/*
 * Builds the opening state of a championship: race numbers and a heat order are drawn at random,
 * turned into comma-joined text and stored in the profile with the fixed starting values. Both
 * draws take entries out of a shrinking list, so no value comes up twice.
 */
#include "rules/championship_start.hpp"

#include <algorithm>
#include <cmath>

#include "platform/store/key_value_store.hpp"
#include "shell/app_context.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys.hpp"
#include "shell/profile_keys_champ.hpp"

namespace dh::rules {

namespace {
// Takes a uniformly drawn entry out of the list.
int drawFrom(AppContext& ctx, std::vector<int>& list) {
  // The list must not be empty, or the range would end at -1; both callers ensure this.
  const int at = ctx.randomInt(0, static_cast<int>(list.size()) - 1);
  const int value = list[static_cast<size_t>(at)];
  list.erase(list.begin() + at);
  return value;
}
}  // namespace

std::string joinNumbers(const std::vector<int>& numbers) {
  std::string out;
  for (size_t i = 0; i < numbers.size(); ++i) out += (i ? "," : "") + std::to_string(numbers[i]);
  return out;
}

std::string heatDraw(AppContext& ctx, int playerCar, std::span<const int> first) {
  std::vector<int> others;
  for (int car = 1; car <= kChampionshipCars; ++car)
    if (car != playerCar) others.push_back(car);
  std::vector<int> draw{playerCar};
  for (int car : first) {
    const auto it = std::find(others.begin(), others.end(), car);
    // Skips the player's car, repeats and unknown indexes: player 5 with first 3,5,3 starts "5,3",
    // then ten random cars follow.
    if (it == others.end()) continue;
    draw.push_back(car);
    others.erase(it);
  }
  while (!others.empty()) draw.push_back(drawFrom(ctx, others));
  return joinNumbers(draw);
}

std::vector<int> drawRaceNumbers(AppContext& ctx, int playerCar, int playerNumber) {
  std::vector<int> free;
  for (int n = 1; n <= kHighestRaceNumber; ++n)
    if (n != playerNumber) free.push_back(n);
  std::vector<int> numbers;
  // At most twelve draws from at least 98 numbers, so the list cannot run out.
  for (int car = 1; car <= kChampionshipCars; ++car)
    numbers.push_back(car == playerCar ? playerNumber : drawFrom(ctx, free));
  return numbers;
}

void writeChampionshipStart(AppContext& ctx, int playerCar, std::string_view classCode) {
  Profile profile = ctx.profile();
  const int playerNumber = profile.whole(keys::kCarNumber);
  profile.set(keys::kChampCarType, std::string(classCode));
  profile.set(keys::kChampCar, playerCar);
  profile.set(keys::kChampTrack, 1);
  profile.set(keys::kChampSession, 2);
  // Drawn before the heats; swapping the two would change what a given seed produces.
  profile.set(keys::kChampNumbers, joinNumbers(drawRaceNumbers(ctx, playerCar, playerNumber)));
  for (int car = 1; car <= kChampionshipCars; ++car) profile.set(keys::kChampPoints, 0, car);
  profile.set(keys::kChampHeats, heatDraw(ctx, playerCar));
  profile.set(keys::kChampPayout, false);
  profile.save();
}

}  // namespace dh::rules

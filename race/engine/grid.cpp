/*
 * Builds a start grid either by drawing from a shrinking pool of car indexes or by parsing a
 * comma-separated text. Both ways give the player and the opponents different slots from 1 to
 * kFieldSize. The draw asks `random` for the opponents first and the player's slot last, so that
 * order decides which grid a given sequence of numbers produces.
 */
#include "race/engine/grid.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

#include "race/data/game_counts.hpp"
#include "race/rules/car_classes.hpp"

namespace dh::race {

Grid drawSingleGrid(int playerCar, const RandomInt& random) {
  std::vector<int> remaining;
  for (int car = 1; car <= kCarsPerClass; ++car) {
    if (car != playerCar) remaining.push_back(car);
  }
  Grid grid;
  for (auto& op : grid.opponents) {
    const int pick = random(0, static_cast<int>(remaining.size()) - 1);
    op.carIndex = remaining[static_cast<std::size_t>(pick)];
    // Erasing the pick prevents a repeat, and the next draw's range shrinks with the pool.
    remaining.erase(remaining.begin() + pick);
  }
  grid.player = {playerCar, random(1, kFieldSize)};
  // With the player in slot 2 the opponents get 1, 4 and 3; in slot 4 they get 1, 2 and 3.
  for (int i = 0; i < kOpponentCount; ++i)
    grid.opponents[i].slot = (i + 1 == grid.player.slot) ? kFieldSize : i + 1;
  return grid;
}

std::optional<Grid> championshipGrid(std::string_view champHeats, int playerCar) {
  std::vector<int> entries;
  std::size_t start = 0;
  // `<=` lets the empty item after a trailing comma be parsed and refused; text after the fourth
  // entry is not read.
  while (static_cast<int>(entries.size()) < kFieldSize && start <= champHeats.size()) {
    const std::size_t comma = std::min(champHeats.find(',', start), champHeats.size());
    const std::string_view item = champHeats.substr(start, comma - start);
    int car = 0;
    const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), car);
    if (ec != std::errc{} || end != item.data() + item.size() || !isCarIndex(car)) return std::nullopt;
    if (std::find(entries.begin(), entries.end(), car) != entries.end()) return std::nullopt;
    entries.push_back(car);
    start = comma + 1;
  }
  if (static_cast<int>(entries.size()) < kFieldSize ||
      std::find(entries.begin(), entries.end(), playerCar) == entries.end()) {
    return std::nullopt;
  }
  Grid grid;
  int next = 0;
  for (int slot = 1; slot <= kFieldSize; ++slot) {
    const int car = entries[static_cast<std::size_t>(slot - 1)];
    if (car == playerCar) {
      grid.player = {car, slot};
    } else {
      grid.opponents[static_cast<std::size_t>(next++)] = {car, slot};
    }
  }
  return grid;
}

}  // namespace dh::race

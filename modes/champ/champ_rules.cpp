/*
 * Turns plain values into championship results, holding no state between calls; chance enters only
 * through the randomInt callback. A draw parsed from text and checked for validity feeds the
 * simulated heats, whose finishing orders become points, then a ranking, and from the rank the
 * payout and closing words. Car indexes start at 1 while the arrays start at 0, so each lookup by
 * car subtracts one.
 */
#include "modes/champ/champ_rules.hpp"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "shell/shared_functions.hpp"

namespace dh::champ {
namespace {

bool isCarIndex(int car) {
  return car >= 1 && car <= kFieldSize;
}

}  // namespace

std::vector<int> finishingOrder(std::vector<HeatEntry> entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const HeatEntry& a, const HeatEntry& b) {
    if (a.score != b.score) return a.score > b.score;
    return std::to_string(a.car) < std::to_string(b.car);
  });
  // The scores have done their work once sorted; only the car indexes go on, first place first.
  std::vector<int> order;
  for (const HeatEntry& e : entries) order.push_back(e.car);
  return order;
}

SimulatedHeats decideHeats(std::span<const int> draw, const RandomInt& randomInt) {
  // The loop below reads up to index 11, so this check must come first. The empty result holds
  // zeros, which addHeatPoints skips because 0 is not a car index.
  if (draw.size() < static_cast<size_t>(kFieldSize)) return {};  // no draw, no heats to decide
  std::vector<HeatEntry> heat2, heat3;
  for (int i = 0; i < kHeatSize; ++i) {
    // For i = 0 this takes entry 4 for heat 2 and entry 8 below for heat 3; entries 0 to 3 are the
    // driven heat and are not scored here.
    const int car2 = draw[static_cast<size_t>(kHeatSize + i)];
    heat2.push_back({car2, static_cast<long long>(car2) * randomInt(kScoreDrawLow, kScoreDrawHigh)});
    const int car3 = draw[static_cast<size_t>(2 * kHeatSize + i)];
    heat3.push_back({car3, static_cast<long long>(car3) * randomInt(kScoreDrawLow, kScoreDrawHigh)});
  }
  SimulatedHeats heats;
  const std::vector<int> order2 = finishingOrder(std::move(heat2));
  const std::vector<int> order3 = finishingOrder(std::move(heat3));
  std::copy(order2.begin(), order2.end(), heats.heat2.begin());
  std::copy(order3.begin(), order3.end(), heats.heat3.begin());
  return heats;
}

void addHeatPoints(Points& points, std::span<const int> order) {
  // The shorter length wins, so a heat with only two finishers hands out 3 and 2 and nothing more.
  const size_t places = std::min(order.size(), kHeatPoints.size());
  for (size_t place = 0; place < places; ++place)
    if (isCarIndex(order[place])) points[static_cast<size_t>(order[place] - 1)] += kHeatPoints[place];
}

Standings standingsOrder(const Points& points) {
  Standings order;
  std::iota(order.begin(), order.end(), 1);
  // With cars 3 and 7 both on 5 points, 3 ranks first. The tie rule leaves no two cars equal, so
  // the order depends on the points alone.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const int pa = points[static_cast<size_t>(a - 1)], pb = points[static_cast<size_t>(b - 1)];
    return pa != pb ? pa > pb : a < b;
  });
  return order;
}

int rankOf(const Standings& order, int car) {
  const auto at = std::find(order.begin(), order.end(), car);
  return at == order.end() ? 0 : static_cast<int>(at - order.begin()) + 1;
}

int finalPayout(int rank) {
  // Rank 1 gives 20000, rank 3 gives 17000 and rank 12 gives 3500.
  return kChampionPayout - kPayoutStepPerRank * (rank - 1);
}

std::string_view championTitle(std::string_view classCode) {
  if (classCode == "s") return "Midget Car Champion";
  if (classCode == "m") return "Modifieds Champion";
  if (classCode == "b") return "Late Model Champion";
  return "Speedway Champion";
}

std::string finalMessage(int rank, std::string_view classCode) {
  constexpr std::string_view kTryAgain = "Give it another go to see if you can win the championship!";
  // The limits are tested in rising order, so each line covers what the one before left: 2 to 3, 4
  // to 8, then 9 and below.
  if (rank <= 1) return "Fantastic! You are the " + std::string(championTitle(classCode));
  if (rank <= 3) return "Congratulations! " + std::string(kTryAgain);
  if (rank <= 8) return "Well Done! " + std::string(kTryAgain);
  return "Unlucky! " + std::string(kTryAgain);
}

std::vector<int> parseNumbers(std::string_view text) {
  std::vector<int> numbers;
  for (const std::string& piece : splitit(text, ",")) {
    int value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The whole piece must be consumed: "7x" stops early and an oversized number reports an error,
    // so both become 0. Storing 0 instead of skipping keeps later entries in their places, and
    // isValidDraw then rejects the list.
    numbers.push_back(error == std::errc{} && end == piece.data() + piece.size() ? value : 0);
  }
  return numbers;
}

bool isValidDraw(std::span<const int> draw, int playerCar) {
  // The size test comes first, so front() is not reached on an empty draw.
  if (draw.size() != static_cast<size_t>(kFieldSize) || draw.front() != playerCar) return false;
  std::array<bool, kFieldSize> seen{};
  for (int car : draw) {
    // The range test guards the lookup in seen. Twelve entries, all in range and none repeated,
    // must be each car exactly once.
    if (!isCarIndex(car) || seen[static_cast<size_t>(car - 1)]) return false;
    seen[static_cast<size_t>(car - 1)] = true;
  }
  return true;
}

}  // namespace dh::champ

#pragma once
// Championship rules: plain functions with no screen and no profile behind them.
//
// A championship is ten events, one per track in order 1 to 10, for the twelve cars of one
// class. At each event the twelve cars are drawn into three heats of four; the player's car
// always heads the draw, so the player drives heat 1 from the first grid slot. Heats 2 and 3
// are decided at random. Every heat gives 3, 2, 1 and 0 points to its places 1 to 4.
//
// API (namespace dh::champ):
//   RandomInt                      a source of whole numbers lo..hi inclusive; scenes pass
//                                  [&](int lo, int hi) { return ctx.randomInt(lo, hi); }
//   decideHeats(draw, rnd)         finishing orders of heats 2 and 3 (entries 5-8 and 9-12)
//   finishingOrder(entries)        a simulated heat sorted by score, ties by car index as text
//   addHeatPoints(points, order)   adds 3, 2, 1, 0 to the cars of one heat's finishing order
//   standingsOrder(points)         the twelve car indexes by points, ties by car index
//   rankOf(order, car)             1-based rank of a car in a standings order
//   finalPayout(rank)              20,000 - 1,500 x (rank - 1)
//   championTitle(classCode)       "Speedway Champion", "Midget Car Champion", ...
//   finalMessage(rank, classCode)  the closing words of the final screen for a rank
//   parseNumbers(text)             the comma-separated numbers of the profile ("5,1,12,...")
//   isValidDraw(draw, playerCar)   twelve distinct indexes 1..12 headed by the player's car
//
// The starting state of a new championship and the heat draw itself (the player's car, then
// the other eleven in a random order) are shared with the car selection in
// rules/championship_start.hpp. The profile side (reading the keys, completing an
// event, the final payout) is in modes/champ/champ_state.hpp.
#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "race/data/game_counts.hpp"
#include "rules/championship_start.hpp"

namespace dh::champ {

inline constexpr int kFieldSize = 12;               // car indexes 1 to 12
inline constexpr int kHeatSize = 4;                 // cars per heat
inline constexpr int kHeatCount = 3;                // heats per event
inline constexpr int kEventCount = kTracks;         // one event per track
inline constexpr int kCompleteTrack = kTracks + 1;  // "ChampTrack" once every event is run
inline constexpr int kDrivenSession = 2;            // "ChampSession": an event's one stage, the driven heat
inline constexpr std::array<int, kHeatSize> kHeatPoints{3, 2, 1, 0};
inline constexpr int kPointsPerEvent = kHeatCount * (3 + 2 + 1 + 0);
static_assert(kHeatSize * kHeatCount == kFieldSize, "three heats of four hold the whole field");
static_assert(kPointsPerEvent == 18);
static_assert(kFieldSize == rules::kChampionshipCars, "the draw and the rules count the same field");

// Simulated heats: a car's score is its index times a draw from this range.
inline constexpr int kScoreDrawLow = 100, kScoreDrawHigh = 5000;
// Final payout by rank: 20,000 for the champion, 1,500 less for each place below.
inline constexpr int kChampionPayout = 20000, kPayoutStepPerRank = 1500;

using RandomInt = std::function<int(int lo, int hi)>;
// Points by car index: points[car - 1].
using Points = std::array<int, kFieldSize>;
using Standings = std::array<int, kFieldSize>;  // car indexes, rank 1 first
using HeatOrder = std::array<int, kHeatSize>;   // car indexes, first place first

struct HeatEntry {
  int car;
  long long score;
};
// Highest score first; equal scores by car index compared as decimal text, smaller text
// first (so car 10 comes before car 9, and car 1 before all).
std::vector<int> finishingOrder(std::vector<HeatEntry> entries);

struct SimulatedHeats {
  HeatOrder heat2{};
  HeatOrder heat3{};
};
// Scores car i of heat 2, then car i of heat 3, for i = 1 to 4 (that order of draws), and
// sorts each heat. A draw of fewer than twelve entries decides nothing (both heats empty).
SimulatedHeats decideHeats(std::span<const int> draw, const RandomInt& randomInt);

// Adds the heat points to the cars at places 1 to 4 of `order`; entries past the fourth and
// car indexes outside 1..12 get nothing.
void addHeatPoints(Points& points, std::span<const int> order);

Standings standingsOrder(const Points& points);
int rankOf(const Standings& order, int car);  // 1..12, or 0 when the car is not in it

int finalPayout(int rank);
std::string_view championTitle(std::string_view classCode);
std::string finalMessage(int rank, std::string_view classCode);

// Each comma-separated piece read as a whole number; a piece that is not one reads as 0.
std::vector<int> parseNumbers(std::string_view text);
bool isValidDraw(std::span<const int> draw, int playerCar);

}  // namespace dh::champ

#pragma once
// The car classes and the cars of every class: constants of the race, and the one table of the
// classes that the class codes, the profile's codes, the generated pictures, the protocol and
// the service's checks all read. The tables size themselves from their rows; car_classes.cpp
// checks them against the game's counts (race/data/game_counts.hpp), so that a change to a count
// recompiles the files that use the count and not every file that reads a class.
#include <array>
#include <cstddef>
#include <string_view>

namespace dh::race {

struct CarPoint {
  double x;
  double y;
};

struct CarClass {
  std::string_view code;         // what CarTyper and "ChampCarType" hold
  int index;                     // what the "CurrentCar" keys use
  std::string_view imagePrefix;  // garage pictures "images/" + prefix + k + ".png"
  double spriteScale;
  double power;                     // strength of the push
  std::array<CarPoint, 4> polygon;  // content units about the centre, nose toward -y
};

// In class index order; the sprint cars (code "") are the class an unknown code or index reads as.
inline constexpr auto kCarClasses = std::to_array<CarClass>({
    {"s", 1, "midg", 0.14, 0.12, {{{-6, -10}, {6, -10}, {6, 9}, {-6, 9}}}},
    {"m", 2, "mod", 0.23, 0.4, {{{-9, -21}, {9, -21}, {9, 21}, {-9, 21}}}},
    {"b", 3, "late", 0.23, 0.4, {{{-9, -21}, {9, -21}, {9, 21}, {-9, 21}}}},
    {"", 4, "sprint", 0.17, 0.27, {{{-8, -14}, {8, -14}, {8, 12}, {-8, 12}}}},
});
static_assert(
    [] {
      for (std::size_t i = 0; i < kCarClasses.size(); ++i)
        if (kCarClasses[i].index != static_cast<int>(i) + 1) return false;
      return true;
    }(),
    "class indexes run 1, 2, 3 ... in race/rules/car_classes.hpp");

// The sprint cars (code ""): the class the garage offers, a race starts with, and an unknown code
// or index reads as.
constexpr const CarClass& sprintCars() {
  std::size_t at = 0;
  while (at + 1 < kCarClasses.size() && !kCarClasses[at].code.empty()) ++at;
  return kCarClasses[at];
}
static_assert(sprintCars().code.empty() && sprintCars().index == 4,
              "the sprint cars are class 4, code \"\", in race/rules/car_classes.hpp");

// Class by its code; any unknown code is the sprint cars.
constexpr const CarClass& carClassByCode(std::string_view code) {
  for (const CarClass& c : kCarClasses) {
    if (c.code == code) return c;
  }
  return sprintCars();
}
// Class by its index 1 to kClasses; any other index is the sprint cars.
constexpr const CarClass& carClassByIndex(int index) {
  return index >= 1 && index <= static_cast<int>(kCarClasses.size()) ? kCarClasses[index - 1] : sprintCars();
}

// Twelve cars in every class (kCarsPerClass); the profile's car keys are sized by the same count.
struct CarRating {
  int speed;
  int handling;
};
inline constexpr auto kCarRatings = std::to_array<CarRating>({
    {50, 55},
    {55, 55},
    {60, 55},
    {55, 60},
    {65, 60},
    {70, 65},
    {70, 70},
    {75, 75},
    {80, 75},
    {85, 85},
    {90, 85},
    {95, 95},
});
static_assert(kCarRatings[0].speed == 50 && kCarRatings[11].handling == 95);

constexpr bool isCarIndex(int car) {
  return car >= 1 && car <= static_cast<int>(kCarRatings.size());
}
constexpr const CarRating& rating(int car) {
  return kCarRatings[(isCarIndex(car) ? car : 1) - 1];
}

// The player's derived values; upgrades are 0 or kUpgradeStep.
constexpr double playerSpeed(int car, int engineUpgrade) {
  return (rating(car).speed + engineUpgrade - 50) / 6000.0;
}
constexpr double playerHandling(int car, int tyreUpgrade) {
  return (rating(car).handling + tyreUpgrade - 50) / 200.0 + 1;
}

// Opponents: the car index matters less (8000 instead of 6000) and the difficulty shifts all.
constexpr double difficultyTerm(int difficulty) {
  return difficulty <= 1 ? -0.005 : difficulty == 2 ? -0.001 : 0.003;
}
constexpr double opponentSpeed(int car, int engineUpgrade, int difficulty) {
  return (rating(car).speed + engineUpgrade - 50) / 8000.0 + difficultyTerm(difficulty);
}
constexpr double opponentHandling(int car, int tyreUpgrade) {
  return playerHandling(car, tyreUpgrade);
}

static_assert(playerSpeed(1, 0) == 0 && playerSpeed(12, 10) == 55 / 6000.0);
static_assert(playerHandling(12, 10) == 1 + 55 / 200.0);

// Body constants of the player's car and of an opponent.
inline constexpr double kCarDensity = 1;
inline constexpr double kCarFriction = 1;
inline constexpr double kPlayerBounce = 0.3;
inline constexpr double kOpponentBounce = 0.5;
inline constexpr double kCarLinearDamping = 1;
inline constexpr double kPlayerAngularDamping = 30;
inline constexpr double kOpponentAngularDamping = 5;
// The ghost of the ghost race: a sensor, so these only matter to the engine's bookkeeping.
inline constexpr double kGhostFriction = 0.5;
inline constexpr double kGhostBounce = 0.5;

}  // namespace dh::race

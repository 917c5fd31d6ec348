#pragma once
// The profile's keys of the car classes and the cars (see shell/profile_keys.hpp for how keys
// are declared): sized by the game's counts of classes and cars, the codes from the class table.
#include <array>
#include <cstddef>
#include <string_view>

#include "race/data/game_counts.hpp"
#include "race/rules/car_classes.hpp"
#include "shell/profile_key_types.hpp"

namespace dh::keys {

using dh::kCarsPerClass;
using dh::kClasses;
inline constexpr int kCarsOwnedAtStart = 2;  // car indexes 1 and 2 of every class
// The class codes as the profile holds them, in class index order (one per row of the class
// table, which race/rules/car_classes.cpp checks against kClasses).
inline constexpr auto kClassCodes = [] {
  std::array<std::string_view, race::kCarClasses.size()> codes{};
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = race::kCarClasses[i].code;
  return codes;
}();

// --- the keys with a start-up default -----------------------------------------------------
inline constexpr WholeKey kCurrentCar{
    .name = "CurrentCar", .fallback = 1, .lo = 1, .hi = kCarsPerClass, .family = {1, kClasses}};
// Cars 1 and 2 of every class are owned from the start (see carOwnedAtStart).
inline constexpr FlagKey kCars{.name = "Cars", .fallback = false, .family = {1, kClasses, 1, kCarsPerClass}};
// The ghost race's car and class (the online mode's choice).
inline constexpr WholeKey kMultiCar{.name = "MultiCar", .fallback = 1, .lo = 1, .hi = kCarsPerClass};
inline constexpr WholeKey kMultiCarType{.name = "MultiCarType", .fallback = 4, .lo = 1, .hi = kClasses};

// --- the keys that scenes write before they are read ---------------------------------------
// The class of the unpaid race (shell/profile_keys.hpp's kUnpaidRace).
inline constexpr TextKey kUnpaidClass{.name = "UnpaidClass", .fallback = "", .choices = kClassCodes};

constexpr bool carOwnedAtStart(int car) {
  return car <= kCarsOwnedAtStart;
}

}  // namespace dh::keys

#pragma once
// The class code table of the results and championship screens: what a class code ("s",
// "m", "b" or "" as CarTyper and "ChampCarType" hold it) means for the player's chosen car
// and for the cars' pictures.
#include <array>
#include <string>
#include <string_view>

#include "race/rules/car_classes.hpp"

namespace dh::rules {

struct ClassCode {
  std::string_view code;         // "s", "m", "b", "" (sprint cars)
  int index;                     // class index 1 to 4
  std::string_view imagePrefix;  // pictures "images/" + prefix + car index + ".png"
};

inline constexpr std::array<ClassCode, 4> kClassCodes{{
    {"s", 1, "midg"},
    {"m", 2, "mod"},
    {"b", 3, "late"},
    {"", 4, "sprint"},
}};

// The race draws the same classes; the two tables must never disagree.
static_assert([] {
  for (size_t i = 0; i < kClassCodes.size(); ++i) {
    if (kClassCodes[i].code != race::kCarClasses[i].code) return false;
    if (kClassCodes[i].index != race::kCarClasses[i].index) return false;
    if (kClassCodes[i].imagePrefix != race::kCarClasses[i].imagePrefix) return false;
  }
  return true;
}());

// The row of a class code; any code not in the table is the sprint cars, as in the race.
constexpr const ClassCode& classForCode(std::string_view code) {
  for (const ClassCode& c : kClassCodes) {
    if (c.code == code) return c;
  }
  return kClassCodes[3];
}
// The row of a class index 1 to 4; any other index is the sprint cars.
constexpr const ClassCode& classForIndex(int index) {
  return index >= 1 && index <= 4 ? kClassCodes[static_cast<size_t>(index - 1)] : kClassCodes[3];
}
static_assert(classForCode("b").index == 3 && classForCode("x").imagePrefix == "sprint");
static_assert(classForIndex(2).code == "m" && classForIndex(9).code.empty());

// "images/sprint7.png" for car 7 of class code "".
inline std::string carImage(std::string_view classCode, int car) {
  return "images/" + std::string(classForCode(classCode).imagePrefix) + std::to_string(car) + ".png";
}

}  // namespace dh::rules

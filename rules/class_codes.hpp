#pragma once
// What a class code ("s", "m", "b" or "" as CarTyper and "ChampCarType" hold it) means for the
// results and championship screens: the player's chosen car and the cars' pictures.
#include <array>
#include <string>
#include <string_view>

#include "race/rules/car_classes.hpp"

namespace dh::rules {

// A row of the race's class table (race/rules/car_classes.hpp): code, index 1 to kClasses and
// the pictures' prefix.
using ClassCode = race::CarClass;

// The row of a class code; any code not in the table is the sprint cars, as in the race.
constexpr const ClassCode& classForCode(std::string_view code) {
  return race::carClassByCode(code);
}
// The row of a class index; any other index is the sprint cars.
constexpr const ClassCode& classForIndex(int index) {
  return race::carClassByIndex(index);
}
static_assert(classForCode("b").index == 3 && classForCode("x").imagePrefix == "sprint");
static_assert(classForIndex(2).code == "m" && classForIndex(9).code.empty());

// "images/sprint7.png" for car 7 of class code "".
inline std::string carImage(std::string_view classCode, int car) {
  return "images/" + std::string(classForCode(classCode).imagePrefix) + std::to_string(car) + ".png";
}

}  // namespace dh::rules

#pragma once
// The garage pictures of the online mode's cars: "images/" + the class prefix + the car index
// + ".png", with the prefix by the class index (1 "midg", 2 "mod", 3 "late", any other "sprint").
#include <string>

#include "race/rules/car_classes.hpp"

namespace dh::online {

inline std::string carPicture(int classIndex, int car) {
  if (!race::isCarIndex(car)) car = 1;
  return "images/" + std::string(race::carClassByIndex(classIndex).imagePrefix) + std::to_string(car) +
         ".png";
}

}  // namespace dh::online

#pragma once
// Place words of the results screens and the standings: "1st", "2nd", "3rd", then the
// number followed by "th" ("4th", "11th", "12th").
#include <string>

namespace dh::rules {

inline std::string placeWord(int place) {
  switch (place) {
    case 1:
      return "1st";
    case 2:
      return "2nd";
    case 3:
      return "3rd";
    default:
      return std::to_string(place) + "th";
  }
}

// The cup of a place, 1 to 12: "images/cup" + place + ".png".
inline std::string cupImage(int place) {
  return "images/cup" + std::to_string(place) + ".png";
}

}  // namespace dh::rules

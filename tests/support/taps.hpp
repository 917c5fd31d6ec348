#pragma once
// The headless runner's input commands at the places the scenes' own layout tables give, so a
// test taps a control where its scene puts it instead of at numbers of its own:
//   game.run(tap(furniture::kForwardPosition));
//   game.run(tap(menu::kFrontSet[menu::kSingle]));
#include <cmath>
#include <string>
#include <string_view>

#include "shell/furniture.hpp"

namespace dh::testing {

// A content point as the runner reads it: two whole numbers.
inline std::string spot(float x, float y) {
  return std::to_string(std::lround(x)) + " " + std::to_string(std::lround(y));
}

template <class At>
std::string spot(const At& at) {
  return spot(at.x, at.y);
}

inline std::string tapAt(float x, float y) {
  return "tap " + spot(x, y);
}

// A point of a table (x and y).
template <class At>
requires requires(const At& at) {
  at.x;
  at.y;
}
std::string tap(const At& at) {
  return tapAt(at.x, at.y);
}

// A control of a table that slides in to rest at (homeX, homeY): tapped where it rests.
template <class Control>
requires requires(const Control& control) {
  control.homeX;
  control.homeY;
}
std::string tap(const Control& control) {
  return tapAt(control.homeX, control.homeY);
}

// "touch began|moved|ended X Y ID" at a point of a table.
template <class At>
std::string touch(std::string_view phase, const At& at, int id) {
  return "touch " + std::string(phase) + " " + spot(at) + " " + std::to_string(id);
}

// The places of the Back and forward buttons most screens share (shell/furniture.hpp).
inline const std::string kTapBack = tap(furniture::kBackPosition);
inline const std::string kTapForward = tap(furniture::kForwardPosition);

}  // namespace dh::testing

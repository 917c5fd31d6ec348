#pragma once
// What a screen shows where, in content units: the boxes of the objects that are drawn and of
// those that take taps and touches, for tests of the screen's edges, margins and the banner.
#include <string>
#include <vector>

#include "platform/display/node.hpp"

namespace dh::testing {

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Boxes that only touch, to within the letterbox's rounding, neither overlap nor stick out.
  static constexpr float kRounding = 0.01f;
  bool overlaps(const Box& o) const {
    return x0 < o.x1 - kRounding && o.x0 < x1 - kRounding && y0 < o.y1 - kRounding && o.y0 < y1 - kRounding;
  }
  bool within(const Box& o) const {
    return x0 >= o.x0 - kRounding && x1 <= o.x1 + kRounding && y0 >= o.y0 - kRounding &&
           y1 <= o.y1 + kRounding;
  }
};

struct Shown {
  std::string what;  // the image's file, the text, or the object's name and kind
  Box box;
  float alpha = 1;
};

// Every object drawn under `root` (visible, not fully transparent), with its box.
std::vector<Shown> drawnObjects(const Group& root);
// Every object under `root` a tap or a touch would reach (visible, taking input, not fully
// transparent, with a handler), with its box.
std::vector<Shown> controls(const Group& root);
std::string describe(const Shown& s);

}  // namespace dh::testing

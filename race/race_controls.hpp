#pragma once
// The race's touch controls in the three layouts of "ButConfig": touch areas or buttons for
// steering left and right, throttle and brake. Each reacts to the phases "began" and "ended"
// only; the race decides what a touch means.
#include <array>
#include <functional>
#include <set>

#include "platform/display/shapes.hpp"

namespace dh {
class Stage;
class VisibleScreen;
}  // namespace dh

namespace dh::race {

enum class Control { Left, Right, Throttle, Brake };

struct ControlPlace {
  float x = 0;
  float y = 0;
};

class RaceControls {
 public:
  // `layout` is 1, 2 or 3. The controls sit at the visible screen's edges, where the thumbs
  // rest, and move with them when the window changes shape.
  RaceControls(Stage& stage, Group& layer, int layout, VisibleScreen& screen,
               std::function<void(Control, bool began)> onTouch);
  ~RaceControls();
  RaceControls(const RaceControls&) = delete;
  RaceControls& operator=(const RaceControls&) = delete;

  // Paused: the controls take no presses; a finger lifted from one it pressed still lets it
  // go. A finger lets go only of what it pressed itself, never of another finger's hold.
  void setActive(bool active) { active_ = active; }
  bool active() const { return active_; }
  int layout() const { return layout_; }
  // Whether `finger` holds the control (its press was taken).
  bool holds(Control c, int finger) const { return fingers_[static_cast<std::size_t>(c)].count(finger) > 0; }
  // Where a finger presses a control (for the autopilot); the middle of it.
  ControlPlace place(Control c) const;
  // A touch of `finger` on that place: how the autopilot and the keys press a control.
  TouchEvent touchOn(Control c, TouchPhase phase, int finger) const;

 private:
  void layOut();
  void onFinger(Control c, const TouchEvent& e, const std::function<void(Control, bool)>& onTouch);

  int layout_;
  VisibleScreen& screen_;
  long screenId_ = 0;
  bool active_ = true;
  Node* nodes_[4] = {};
  // The fingers pressing each control: it is held while any of them is down.
  std::array<std::set<int>, 4> fingers_;
  ControlPlace places_[4];
};

}  // namespace dh::race

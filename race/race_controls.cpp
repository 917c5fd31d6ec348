#include "race/race_controls.hpp"

#include "platform/display/stage.hpp"

namespace dh::race {

RaceControls::RaceControls(Stage& stage, Group& layer, int layout, float screenTop,
                           std::function<void(Control, bool)> onTouch)
    : layout_(layout) {
  const auto attach = [this, onTouch](Node* node, Control c) {
    node->onTouch = [this, onTouch, c](const TouchEvent& e) {
      // a moving finger keeps its control pressed; only lifting it lets go. While paused a
      // control takes no press, but a finger lifted under the pause panel still lets it go:
      // the race must not run on with a control held that nobody holds
      if (e.phase == TouchPhase::Ended || (active_ && e.phase == TouchPhase::Began))
        onTouch(c, e.phase == TouchPhase::Began);
    };
  };
  const auto button = [&](const char* file, float x, float y, Control c) {
    Image* b = stage.newImage(layer, file, 80, 150, x, y);
    b->alpha = 0.6f;
    b->name = file;
    attach(b, c);
    places_[static_cast<int>(c)] = {x, y - 30};  // the part of the button above the screen's edge
  };
  if (layout == 1) {
    // two invisible halves of the screen, 10 units below the heads-up bar
    const float y = screenTop + 50 + 200;
    for (const auto& [x, c] : {std::pair{40.0f, Control::Left}, std::pair{440.0f, Control::Right}}) {
      Rect* area = stage.newRect(layer, x, y, 400, 400, colors::white);
      area->alpha = 0.01f;
      area->name = c == Control::Left ? "steerleft" : "steerright";
      attach(area, c);
      places_[static_cast<int>(c)] = {c == Control::Left ? 100.0f : 380.0f, 200};
    }
    // the pedals of layout 1 lie far below the screen, out of reach: the throttle is always on
    button("images/butgo.png", 400, 10000, Control::Throttle);
    button("images/butbrake.png", 310, 10000, Control::Brake);
  } else if (layout == 2) {
    button("images/butturnl.png", 310, 260, Control::Left);
    button("images/butturnr.png", 400, 260, Control::Right);
    button("images/butgo.png", 170, 260, Control::Throttle);
    button("images/butbrake.png", 80, 260, Control::Brake);
  } else {
    button("images/butturnl.png", 80, 260, Control::Left);
    button("images/butturnr.png", 170, 260, Control::Right);
    button("images/butgo.png", 400, 260, Control::Throttle);
    button("images/butbrake.png", 310, 260, Control::Brake);
  }
}

ControlPlace RaceControls::place(Control c) const {
  return places_[static_cast<int>(c)];
}

TouchEvent RaceControls::touchOn(Control c, TouchPhase phase, int finger) const {
  const ControlPlace at = place(c);
  return {phase, at.x, at.y, finger};
}

}  // namespace dh::race

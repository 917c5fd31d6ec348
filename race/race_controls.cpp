#include "race/race_controls.hpp"

#include "platform/display/stage.hpp"
#include "race/race_layout.hpp"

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
  namespace L = layout;
  const auto button = [&](const char* file, float x, float y, Control c) {
    Image* b = stage.newImage(layer, file, L::kControlButton.width, L::kControlButton.height, x, y);
    b->alpha = L::kControlButtonAlpha;
    b->name = file;
    attach(b, c);
    places_[static_cast<int>(c)] = {x, y - L::kPressAbove};  // the part of the button above the screen's edge
  };
  if (layout == 1) {
    const float y = screenTop + L::kSteerAreaTop + L::kSteerArea.height / 2;
    for (const auto& [x, c] :
         {std::pair{L::kSteerLeftX, Control::Left}, std::pair{L::kSteerRightX, Control::Right}}) {
      Rect* area = stage.newRect(layer, x, y, L::kSteerArea.width, L::kSteerArea.height, colors::white);
      area->alpha = 0.01f;
      area->name = c == Control::Left ? "steerleft" : "steerright";
      attach(area, c);
      const L::Place press = c == Control::Left ? L::kSteerLeftPress : L::kSteerRightPress;
      places_[static_cast<int>(c)] = {press.x, press.y};
    }
    // the pedals of layout 1 are out of reach: the throttle is always on
    button("images/butgo.png", L::kHiddenThrottleX, L::kHiddenPedalY, Control::Throttle);
    button("images/butbrake.png", L::kHiddenBrakeX, L::kHiddenPedalY, Control::Brake);
    return;
  }
  const std::array<float, 4>& xs = layout == 2 ? L::kLayout2ButtonX : L::kLayout3ButtonX;
  const auto x = [&xs](Control c) { return xs[static_cast<std::size_t>(c)]; };
  button("images/butturnl.png", x(Control::Left), L::kButtonRowY, Control::Left);
  button("images/butturnr.png", x(Control::Right), L::kButtonRowY, Control::Right);
  button("images/butgo.png", x(Control::Throttle), L::kButtonRowY, Control::Throttle);
  button("images/butbrake.png", x(Control::Brake), L::kButtonRowY, Control::Brake);
}

ControlPlace RaceControls::place(Control c) const {
  return places_[static_cast<int>(c)];
}

TouchEvent RaceControls::touchOn(Control c, TouchPhase phase, int finger) const {
  const ControlPlace at = place(c);
  return {phase, at.x, at.y, finger};
}

}  // namespace dh::race

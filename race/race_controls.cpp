#include "race/race_controls.hpp"

#include "platform/display/letterbox.hpp"
#include "platform/display/stage.hpp"
#include "race/race_layout.hpp"

namespace dh::race {

RaceControls::RaceControls(Stage& stage, Group& layer, int layout, VisibleScreen& screen,
                           std::function<void(Control, bool)> onTouch)
    : layout_(layout), screen_(screen) {
  const auto attach = [this, onTouch](Node* node, Control c) {
    nodes_[static_cast<int>(c)] = node;
    node->onTouch = [this, onTouch, c](const TouchEvent& e) { onFinger(c, e, onTouch); };
  };
  namespace L = layout;
  const auto button = [&](const char* file, Control c) {
    Image* b = stage.newImage(layer, file, L::kControlButton.width, L::kControlButton.height);
    b->alpha = L::kControlButtonAlpha;
    b->name = file;
    attach(b, c);
  };
  if (layout == 1) {
    for (const Control c : {Control::Left, Control::Right}) {
      Rect* area = stage.newRect(layer, 0, 0, L::kSteerArea.width, L::kSteerArea.height, colors::white);
      area->alpha = 0.01f;
      area->name = c == Control::Left ? "steerleft" : "steerright";
      attach(area, c);
    }
  } else {
    button("images/butturnl.png", Control::Left);
    button("images/butturnr.png", Control::Right);
  }
  button("images/butgo.png", Control::Throttle);
  button("images/butbrake.png", Control::Brake);
  layOut();
  screenId_ = screen_.addListener([this] { layOut(); });
}

// A moving finger keeps its control pressed; only lifting it lets go. While paused a control
// takes no press, but a finger lifted under the pause panel still lets go of what it pressed:
// the race must not run on with a control held that nobody holds. A finger whose press was
// refused (one that tapped the panel above a control) lets go of nothing.
void RaceControls::onFinger(Control c, const TouchEvent& e,
                            const std::function<void(Control, bool)>& onTouch) {
  std::set<int>& fingers = fingers_[static_cast<std::size_t>(c)];
  if (e.phase == TouchPhase::Began && active_) {
    const bool first = fingers.empty();
    if (fingers.insert(e.id).second && first) onTouch(c, true);
  } else if (e.phase == TouchPhase::Ended && fingers.erase(e.id) > 0 && fingers.empty()) {
    onTouch(c, false);
  }
}

RaceControls::~RaceControls() {
  screen_.removeListener(screenId_);
}

void RaceControls::layOut() {
  namespace L = layout;
  const Letterbox& screen = screen_.fit();
  const auto put = [this](Control c, float x, float y, ControlPlace press) {
    Node* node = nodes_[static_cast<int>(c)];
    node->x = x, node->y = y;
    places_[static_cast<int>(c)] = press;
  };
  if (layout_ == 1) {
    const float y = screen.top() + L::kSteerAreaTop + L::kSteerArea.height / 2;
    put(Control::Left, L::kSteerLeftX, y, {L::kSteerLeftPress.x, L::kSteerLeftPress.y});
    put(Control::Right, L::kSteerRightX, y, {L::kSteerRightPress.x, L::kSteerRightPress.y});
    // the pedals of layout 1 are out of reach: the throttle is always on
    put(Control::Throttle, L::kHiddenThrottleX, L::kHiddenPedalY, {L::kHiddenThrottleX, L::kHiddenPedalY});
    put(Control::Brake, L::kHiddenBrakeX, L::kHiddenPedalY, {L::kHiddenBrakeX, L::kHiddenPedalY});
    return;
  }
  const std::array<float, 4>& xs = layout_ == 2 ? L::kLayout2ButtonX : L::kLayout3ButtonX;
  const float y = L::buttonRowY(screen.bottom());
  for (const Control c : {Control::Left, Control::Right, Control::Throttle, Control::Brake}) {
    const float x = L::buttonX(xs[static_cast<std::size_t>(c)], screen.left(), screen.right());
    put(c, x, y, {x, y - L::kPressAbove});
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

#include "platform/input/pad_input.hpp"

#include <cmath>
#include <utility>

#include "platform/input/input.hpp"

namespace dh {
namespace {

// The key each source holds, by source number (buttons in PadButton order, then the sticks'
// directions and the triggers).
constexpr std::array<std::string_view, 15> kKeyOf{
    "padA",    "back",    "padX",     "padY",  "padStart", "padLeft",  "padRight",   "padUp",
    "padDown", "padLeft", "padRight", "padUp", "padDown",  "padBrake", "padThrottle"};

constexpr std::array<std::string_view, 9> kButtonNames{"a",    "b",     "x",  "y",   "start",
                                                       "left", "right", "up", "down"};
constexpr std::array<std::string_view, 4> kAxisNames{"leftx", "lefty", "lefttrigger", "righttrigger"};

}  // namespace

void PadInput::button(PadButton b, bool down) {
  hold(static_cast<int>(b), down);
}

void PadInput::axis(PadAxis a, float value) {
  switch (a) {
    case PadAxis::LeftX:
      return stick(kStickLeft, kStickRight, value);
    case PadAxis::LeftY:
      return stick(kStickUp, kStickDown, value);
    case PadAxis::LeftTrigger:
      return stick(-1, kBrake, value);
    case PadAxis::RightTrigger:
      return stick(-1, kThrottle, value);
  }
}

void PadInput::stick(int negative, int positive, float value) {
  // a stick swung across lets go of the one way before it presses the other
  for (const bool pressing : {false, true}) {
    for (const auto& [source, along] : {std::pair{negative, -1.0f}, std::pair{positive, 1.0f}}) {
      if (source < 0) continue;
      const float v = value * along;
      if (pressing && v >= kPadPressAt) hold(source, true);
      if (!pressing && v < kPadReleaseAt) hold(source, false);
    }
  }
}

void PadInput::unplugged() {
  for (int s = 0; s < kSources; ++s) hold(s, false);
}

void PadInput::hold(int source, bool down) {
  auto& held = held_[static_cast<size_t>(source)];
  if (held == down) return;
  const std::string_view key = kKeyOf[static_cast<size_t>(source)];
  // the key changes when the first of its sources presses it or the last lets it go
  bool others = false;
  for (int s = 0; s < kSources; ++s)
    if (s != source && held_[static_cast<size_t>(s)] && kKeyOf[static_cast<size_t>(s)] == key) others = true;
  held = down;
  if (!others) input_.pushKey({std::string(key), down ? "down" : "up"});
}

bool PadInput::buttonByName(std::string_view name, PadButton& out) {
  for (size_t i = 0; i < kButtonNames.size(); ++i)
    if (kButtonNames[i] == name) return out = static_cast<PadButton>(i), true;
  return false;
}

bool PadInput::axisByName(std::string_view name, PadAxis& out) {
  for (size_t i = 0; i < kAxisNames.size(); ++i)
    if (kAxisNames[i] == name) return out = static_cast<PadAxis>(i), true;
  return false;
}

}  // namespace dh

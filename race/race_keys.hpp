#pragma once
// The keyboard and the gamepad in the race. A key holds one of the race's own controls the way
// a finger does: its "down" is a touch "began" on the control and its "up" the touch "ended",
// each control pressed by a finger of its own. So the rules, the recordings and the ghost race
// see a key race exactly as they would see the same presses made on the screen.
//
// While the race runs the keys below are the race's; while it is paused only the pause keys
// and the release of a held key are, and the rest (arrows, enter) move the focus over the pause
// panel. Layout 1 keeps its rule: the throttle is always on and there is no brake, so the pedal
// keys do nothing there.
#include <array>
#include <functional>
#include <string_view>

#include "race/race_controls.hpp"

namespace dh {
class Input;
struct KeyEvent;
}  // namespace dh

namespace dh::race {

struct RaceKey {
  std::string_view key;
  Control control;
};

inline constexpr std::array<RaceKey, 15> kRaceKeys{{
    {"left", Control::Left},
    {"a", Control::Left},
    {"padLeft", Control::Left},
    {"right", Control::Right},
    {"d", Control::Right},
    {"padRight", Control::Right},
    {"up", Control::Throttle},
    {"w", Control::Throttle},
    {"padA", Control::Throttle},
    {"padThrottle", Control::Throttle},
    {"down", Control::Brake},
    {"s", Control::Brake},
    {"space", Control::Brake},
    {"padX", Control::Brake},
    {"padBrake", Control::Brake},
}};
inline constexpr std::array<std::string_view, 2> kPauseKeys{"p", "padStart"};

// The finger that holds a control for the keys (the autopilot's are 11 to 14).
inline constexpr int kKeyFinger = 21;

class RaceKeys {
 public:
  RaceKeys(Input& input, const RaceControls& controls, std::function<void()> togglePause,
           std::function<bool()> paused);
  ~RaceKeys();
  RaceKeys(const RaceKeys&) = delete;
  RaceKeys& operator=(const RaceKeys&) = delete;

  // Called every frame: a control held by keys whose press the race did not take (it fades in
  // and takes no touch yet) is pressed again, so a key held from the start acts as soon as the
  // race takes input, not only once the player lets go and presses again.
  void pressHeldAgain();

 private:
  bool onKey(const KeyEvent& e);
  void press(Control c, TouchPhase phase);

  Input& input_;
  const RaceControls& controls_;
  std::function<void()> togglePause_;
  std::function<bool()> paused_;
  long taker_ = 0;
  // Which keys hold each control: the control is pressed while any of them is down.
  std::array<unsigned, 4> held_{};
};

}  // namespace dh::race

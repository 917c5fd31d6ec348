#pragma once
// A gamepad as keys. The window backend (SDL's game controllers) and the headless runner
// report the pad's buttons and sticks here, and the pad becomes key presses of the names
// KeyEvent lists: the d-pad and the left stick are "padLeft" ... "padDown", the triggers
// "padBrake" (left) and "padThrottle" (right), A, X, Y and Start "padA", "padX", "padY",
// "padStart", and B the device's "back". A stick or trigger counts as pressed beyond a dead
// zone, and as let go only once it is back well inside it, so a resting stick's noise never
// presses anything.
#include <array>
#include <string_view>

namespace dh {

class Input;

enum class PadButton { A, B, X, Y, Start, Left, Right, Up, Down };
enum class PadAxis { LeftX, LeftY, LeftTrigger, RightTrigger };

inline constexpr float kPadPressAt = 0.5f;    // of full travel
inline constexpr float kPadReleaseAt = 0.3f;  // below this a pressed stick is let go

class PadInput {
 public:
  explicit PadInput(Input& input) : input_(input) {}

  void button(PadButton b, bool down);
  // Sticks from -1 (left, up) to 1; triggers from 0 to 1.
  void axis(PadAxis a, float value);
  // The pad went away: whatever it held is let go.
  void unplugged();

  static bool buttonByName(std::string_view name, PadButton& out);
  static bool axisByName(std::string_view name, PadAxis& out);

 private:
  // What can hold each key name: a button, or a direction of a stick or trigger.
  enum Source {
    kButtonSources = 9,
    kStickLeft = 9,
    kStickRight,
    kStickUp,
    kStickDown,
    kBrake,
    kThrottle,
    kSources
  };
  void hold(int source, bool down);
  void stick(int negative, int positive, float value);

  Input& input_;
  std::array<bool, kSources> held_{};
};

}  // namespace dh

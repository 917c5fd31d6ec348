#pragma once
// A pad that is not there, for testing the window with a gamepad: it plugs a virtual game
// controller into SDL (SDL's virtual joystick) and works its buttons and sticks from a script
// of timed lines, in game time:
//
//   2500 button a down        (a b x y start back left right up down)
//   2600 button a up
//   9000 axis leftx 0.8       (leftx lefty lefttrigger righttrigger, -1 to 1)
//   12000 unplug
//
// What SDL then reports of it goes the way of any real pad (GamePads).
#include <SDL2/SDL.h>

#include <filesystem>
#include <string>
#include <vector>

namespace dh::sdl {

class VirtualPad {
 public:
  ~VirtualPad();
  // Reads the script and plugs the pad in; false (with a log line) when either fails.
  bool start(const std::filesystem::path& script);
  // Works every line whose time has come.
  void update(double nowMs);

 private:
  struct Line {
    double at;
    std::string what, name;
    double value;
  };
  std::vector<Line> lines_;
  size_t next_ = 0;
  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace dh::sdl

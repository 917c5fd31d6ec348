#pragma once
// The frame-time overlay of the window (F3): how long drawing takes and how often the window
// draws, averaged over the last second, in a corner over the game. It is drawn by the window
// only and is no part of the stage, so no screen and no test sees it.
#include <string>

#include "platform/display/canvas.hpp"

namespace dh::sdl {

class FrameTimes {
 public:
  // One drawn frame: the time spent drawing it and the time since the one before, in ms.
  void add(double drawMs, double intervalMs);
  // The overlay's line ("draw 1.20 ms  frame 16.7 ms  60 fps  steps 30/s").
  std::string line() const { return line_; }
  void countStep() { ++steps_; }

 private:
  double drawSum_ = 0, intervalSum_ = 0;
  int frames_ = 0, steps_ = 0;
  std::string line_ = "measuring...";
};

}  // namespace dh::sdl

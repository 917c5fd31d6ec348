#pragma once
// The desktop window: an SDL2 window (960 x 640 by default, resizable) showing the content
// area with letterbox scaling; the mouse and touch screens act as touches; the frames are
// paced to the wall clock at 30 a second.
#include <memory>

#include "platform/platform.hpp"

namespace dh {

class WindowBackend {
 public:
  explicit WindowBackend(Platform& platform);
  ~WindowBackend();
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  bool open(int width = 960, int height = 640);
  // Runs until the window is closed or the game quits, or, when stopAfterMs is above 0,
  // until that much game time has passed (a smoke test of the window).
  void run(double stopAfterMs = 0);
  // One pass of that loop without the wait: the events, the frames due on the virtual clock,
  // the drawing. false once the window is closed or the game quits. The browser build calls it
  // from the browser's frame callback instead of run().
  bool runOnce(double stopAfterMs = 0);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dh

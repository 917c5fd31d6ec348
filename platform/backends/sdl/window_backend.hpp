#pragma once
// The desktop window: an SDL2 window (960 x 640 by default, resizable) showing the content
// area with letterbox scaling; the mouse and touch screens act as touches; the frames are
// paced to the wall clock at 30 a second.
#include <memory>
#include <string>
#include <vector>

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
  // Draws the stage and presents it when anything drawn changed since the last present (or
  // always, with force). Returns whether it drew. The run loop calls it once a pass.
  bool drawFrame(bool force = false);
  // The SDL render driver in use ("opengl", "software", ...), for the benchmarks.
  std::string rendererName() const;
  // How many times the window has been drawn and presented.
  long framesDrawn() const;
  // For the draw benchmark: every object drawn with blending wherever it lies (the cheaper
  // path must give the same pixels), and the pixels of the frame drawn last.
  void setPlainDrawing(bool plain);
  std::vector<unsigned char> lastFramePixels();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dh

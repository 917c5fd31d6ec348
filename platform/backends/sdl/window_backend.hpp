#pragma once
// The desktop window: an SDL2 window showing the content area with letterbox scaling. The
// mouse and touch screens act as touches, the keyboard and gamepads as keys (KeyEvent). The
// game steps 30 times a second on its own clock; the window draws as often as the screen
// shows a new picture (vsync), each time in between the last two steps, so motion is smooth
// on any refresh rate while the game itself never changes. F11 and Alt+Enter switch to and
// from fullscreen (the desktop's size, letterboxed); F3 shows the frame times. The window's
// size, place and fullscreen are remembered. With 1.25 pixels or more to a content unit (a
// 600 x 400 content area and up) it draws the sharper 2x set of pictures.
#include <filesystem>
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

  // Opens the window where it was last time, or at width x height when both are given.
  bool open(int width = 0, int height = 0);
  // Plugs in a virtual pad worked by a timed script (a test of the window with a gamepad).
  bool attachVirtualPad(const std::filesystem::path& script);
  // Runs until the window is closed or the game quits, or, when stopAfterMs is above 0,
  // until that much game time has passed (a smoke test of the window).
  void run(double stopAfterMs = 0);
  // One pass of that loop without the wait: the events, the steps due on the game's clock,
  // the drawing. false once the window is closed or the game quits. The browser build calls it
  // from the browser's frame callback instead of run().
  bool runOnce(double stopAfterMs = 0);
  // When the run ends, the window's last picture is written to this PNG file (for tests).
  void setFinalShot(std::filesystem::path file);

  // Draws the stage and presents it when anything drawn changed since the last present (or
  // always, with force), `blend` of the way from the last step but one to the last (0 to 1).
  // Returns whether it drew. The run loop calls it once a pass.
  bool drawFrame(bool force = false, float blend = 1);
  // The milliseconds the last drawn frame took to draw, before it was shown.
  double lastDrawMs() const;
  // The SDL render driver in use ("opengl", "software", ...), for the benchmarks.
  std::string rendererName() const;
  // How many times the window has been drawn and presented.
  long framesDrawn() const;
  // For the draw benchmark: every object drawn with blending wherever it lies (the cheaper
  // path must give the same pixels), and the pixels of the frame drawn last.
  void setPlainDrawing(bool plain);
  // For the tests: the turned pictures, the blended fills, the copies of kept pictures and the
  // frame's clearing left to the renderer (false) instead of done by the game itself into the
  // window's pixels (true, the default on the software renderer), which must give the same
  // pixels.
  void setDrawingByTheGame(bool byTheGame);
  std::vector<unsigned char> lastFramePixels();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dh

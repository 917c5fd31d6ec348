#pragma once
// The headless backend's picture of the game: no window and no sound device; the content
// area is drawn in software only when a screenshot is asked for.
#include <filesystem>
#include <memory>

#include "platform/platform.hpp"

namespace dh {

class HeadlessScreen {
 public:
  explicit HeadlessScreen(Platform& platform);
  ~HeadlessScreen();
  HeadlessScreen(const HeadlessScreen&) = delete;
  HeadlessScreen& operator=(const HeadlessScreen&) = delete;

  // Writes the visible screen as a PNG file, scale pixels to a content unit: the content area
  // (480 x 320 units) and the margins the window's shape adds (Platform::screen).
  bool shot(const std::filesystem::path& file, int scale = 1);
  // Draws every object with blending, wherever it lies (see SdlCanvas::setPlainDrawing).
  void setPlainDrawing(bool plain) { plain_ = plain; }

 private:
  struct Surface;
  Platform& platform_;
  std::unique_ptr<Surface> surface_;
  bool plain_ = false;
};

}  // namespace dh

/*
 * Works out the scale and margins that centre the content in a window, and tells listeners when
 * the visible area changes.
 */
#include "platform/display/letterbox.hpp"

#include <algorithm>

#include "platform/display/stage.hpp"

namespace dh {

Letterbox fitContent(float width, float height) {
  Letterbox f;
  if (width <= 0 || height <= 0) return f;
  // For 960 x 480 this is min(2, 1.5) = 1.5, so offsetX is 120 and origin.x is -80.
  f.scale = std::min(width / kContentWidth, height / kContentHeight);
  f.offsetX = (width - kContentWidth * f.scale) / 2;
  f.offsetY = (height - kContentHeight * f.scale) / 2;
  f.origin = {-f.offsetX / f.scale, -f.offsetY / f.scale};
  f.size = {width / f.scale, height / f.scale};
  return f;
}

void VisibleScreen::fitWindow(float width, float height) {
  const Letterbox before = fit_;
  fit_ = fitContent(width, height);
  // Scale is not compared: going from 480 x 320 to 960 x 640 tells nobody.
  const bool moved = before.origin.x != fit_.origin.x || before.origin.y != fit_.origin.y ||
                     before.size.x != fit_.size.x || before.size.y != fit_.size.y;
  if (moved) listeners_.tell();
}

}  // namespace dh

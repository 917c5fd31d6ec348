#pragma once
// What display objects draw onto. The backends implement it (an SDL renderer on a window,
// or a software surface for screenshots); the display tree knows nothing of SDL.
#include <string>

#include "platform/display/affine.hpp"
#include "platform/display/color.hpp"

namespace dh {

// A rectangle of an image in texture pixels; an empty one means the whole image.
struct SourceRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool whole() const { return w <= 0 || h <= 0; }
};

struct TextStyle {
  float size = 12;
  Color color = colors::white;
  bool bold = false;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  // Where between the last two frames the picture is drawn: 1 shows the last frame as it is
  // (screenshots, the headless game); below 1 every object is drawn that share of the way
  // from where the frame before left it (a window that draws more often than the game steps).
  float blend = 1;
  // Draws the image (or part of it) over the local rectangle (x0,y0)-(x1,y1) mapped by toScreen.
  virtual void drawImage(const std::string& file, const SourceRect& source, float x0, float y0, float x1,
                         float y1, const Affine& toScreen, float alpha) = 0;
  virtual void fillRect(float x0, float y0, float x1, float y1, const Affine& toScreen, Color color) = 0;
  // A rectangle with rounded corners of the given radius (local units).
  virtual void fillRoundedRect(float x0, float y0, float x1, float y1, float radius, const Affine& toScreen,
                               Color color) = 0;
  // Text with its top-left corner at local (x0, y0), sized as measureText gives it.
  virtual void drawText(const std::string& text, const TextStyle& style, float x0, float y0,
                        const Affine& toScreen, float alpha) = 0;
};

// Measures text in content units; shared by the backends so layout does not depend on
// whether a frame is ever drawn.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual Point measure(const std::string& text, const TextStyle& style) = 0;
};

}  // namespace dh

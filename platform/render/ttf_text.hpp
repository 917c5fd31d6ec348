#pragma once
// Text in the system font (DejaVu Sans) through SDL_ttf: measuring for layout, and drawing
// for the canvas. Fonts are opened once per pixel size.
#include <map>
#include <string>
#include <utility>

#include "platform/display/canvas.hpp"

struct _TTF_Font;

namespace dh {

class TtfFonts : public TextMeasure {
 public:
  TtfFonts();
  ~TtfFonts() override;
  TtfFonts(const TtfFonts&) = delete;
  TtfFonts& operator=(const TtfFonts&) = delete;

  Point measure(const std::string& text, const TextStyle& style) override;
  // The font at a pixel size (rounded), or null when the font file could not be opened.
  _TTF_Font* font(int pixelSize, bool bold);

 private:
  std::map<std::pair<int, bool>, _TTF_Font*> fonts_;
  std::string regular_, bold_;
  bool ok_ = false;
};

}  // namespace dh

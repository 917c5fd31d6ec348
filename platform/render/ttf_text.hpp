#pragma once
// Text in the system font (DejaVu Sans) through SDL_ttf: measuring for layout, and drawing
// for the canvas. Characters DejaVu Sans lacks (Chinese, Japanese, Korean) come from a
// fallback font, WenQuanYi Micro Hei (package fonts-wqy-microhei), run by run along the line.
// A build whose own cut of DejaVu Sans holds the Latin letters only (the browser's first load)
// names a font of the other scripts' letters, used once its file is there (it comes later);
// the browser's own fonts come a moment after its start too.
// Fonts are opened once per pixel size.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/canvas.hpp"

struct _TTF_Font;
struct SDL_Surface;

namespace dh {

class TtfFonts : public TextMeasure {
 public:
  TtfFonts();
  // The fonts at these paths instead of the system's DejaVu Sans.
  TtfFonts(std::string regular, std::string bold);
  ~TtfFonts() override;
  TtfFonts(const TtfFonts&) = delete;
  TtfFonts& operator=(const TtfFonts&) = delete;

  Point measure(const std::string& text, const TextStyle& style) override;
  // The font at a pixel size (rounded), or null when the font file could not be opened.
  _TTF_Font* font(int pixelSize, bool bold);
  // The line drawn white at a pixel size, each character from the first font that has it; the
  // caller frees the surface. Null when no font could be opened or the text is empty.
  SDL_Surface* render(const std::string& text, int pixelSize, bool bold);
  // The fonts at these paths from now on (bold empty: the regular one). A build that brings its
  // font files after the start (the browser) names them here; no text draws until they are there.
  void setFonts(std::string regular, std::string bold);
  // The fonts of more letters, drawn from for a character the font lacks, before the fallback
  // font, from the moment their files are there.
  void setMoreLetters(std::string regular, std::string bold);

 private:
  struct Run {
    _TTF_Font* font;
    std::string text;
  };
  // The text cut where the font that draws it changes.
  std::vector<Run> runs(const std::string& text, int pixelSize, bool bold);
  _TTF_Font* fallback(int pixelSize);
  _TTF_Font* moreLetters(int pixelSize, bool bold);
  // The font of more letters or, when it lacks the character too, the fallback font.
  _TTF_Font* otherFontFor(unsigned codePoint, int pixelSize, bool bold);

  std::map<std::pair<int, bool>, _TTF_Font*> fonts_;
  std::map<int, _TTF_Font*> fallbacks_;
  std::map<std::pair<int, bool>, _TTF_Font*> moreLetters_;
  std::string regular_, bold_, fallback_, moreRegular_, moreBold_;
  bool started_ = false;      // SDL_ttf is up
  bool ok_ = false;           // and a font is named
  bool toldMissing_ = false;  // that none is, once
};

}  // namespace dh

/*
 * Measures and draws lines of text with SDL_ttf, choosing a font for each character. Both measure
 * and render have runs cut the text into stretches of one font, so they choose fonts by the same
 * rules. The primary font comes first, then the font of more letters, then the fallback. Opened
 * fonts stay in three maps until the destructor, or for the primary ones setFonts, closes them; a
 * font that failed to open is kept there as null, so it is neither retried nor logged again.
 */
#include "platform/render/ttf_text.hpp"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "log/log.hpp"
#include "platform/display/text_fit.hpp"

namespace dh {

namespace {
// Gives an empty string when none of the paths exists, which the callers take as "no such font".
std::string firstExisting(std::initializer_list<const char*> paths) {
  for (const char* p : paths)
    if (std::filesystem::exists(p)) return p;
  return {};
}

// The code point of the UTF-8 character at `at` (a malformed byte is taken as itself).
Uint32 codePointAt(const std::string& s, size_t at, size_t length) {
  const auto lead = static_cast<unsigned char>(s[at]);
  if (length == 1) return lead;
  // The lead byte's length bits are masked off, then each following byte adds six bits. For the
  // bytes C3 A9 the length is 2, the mask 0x1F leaves 3, and 3 << 6 | 0x29 gives 0xE9.
  Uint32 c = lead & (0xFF >> (length + 1));
  for (size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(s[at + i]) & 0x3F);
  return c;
}
}  // namespace

TtfFonts::TtfFonts()
    : TtfFonts(firstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}),
               firstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"})) {}

TtfFonts::TtfFonts(std::string regular, std::string bold)
    : regular_(std::move(regular)), bold_(std::move(bold)) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    log::error("text", "SDL_ttf did not start: ", TTF_GetError());
    // started_ stays false, so ok_ can never become true: measure then only estimates and render
    // returns null.
    return;
  }
  started_ = true;
  fallback_ = firstExisting({"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"});
  if (fallback_.empty())
    log::warn("text", "no fallback font for Chinese, Japanese and Korean (package fonts-wqy-microhei)");
  setFonts(std::move(regular_), std::move(bold_));
}

// Closes the primary fonts of every size, so a pointer got from font() earlier must not be used
// after this call. The other two maps are untouched.
void TtfFonts::setFonts(std::string regular, std::string bold) {
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  fonts_.clear();
  regular_ = std::move(regular);
  // regular_ has to be set before this line, since an empty bold path copies it.
  bold_ = bold.empty() ? regular_ : std::move(bold);
  ok_ = started_ && !regular_.empty();
}

TtfFonts::~TtfFonts() {
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  for (auto& [key, f] : fallbacks_)
    if (f) TTF_CloseFont(f);
  for (auto& [key, f] : moreLetters_)
    if (f) TTF_CloseFont(f);
}

// Only the paths are kept; moreLetters opens the files when a character first needs them.
void TtfFonts::setMoreLetters(std::string regular, std::string bold) {
  moreRegular_ = std::move(regular);
  moreBold_ = std::move(bold);
}

TTF_Font* TtfFonts::moreLetters(int pixelSize, bool bold) {
  const std::string& path = bold ? moreBold_ : moreRegular_;
  if (path.empty()) return nullptr;
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = moreLetters_.find(key); it != moreLetters_.end()) return it->second;
  if (!std::filesystem::exists(path)) return nullptr;  // not yet: asked again with the next text
  TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
  if (!f)
    log::error("text", "cannot open the font of more letters at size ", pixelSize, ": ", TTF_GetError());
  // A failed open is remembered as null, unlike a missing file above, which leaves no entry and is
  // looked for again.
  moreLetters_[key] = f;
  return f;
}

// Null means that neither font has the character; runs then leaves it to the primary font.
TTF_Font* TtfFonts::otherFontFor(unsigned codePoint, int pixelSize, bool bold) {
  TTF_Font* more = moreLetters(pixelSize, bold);
  if (more && TTF_GlyphIsProvided32(more, codePoint)) return more;
  TTF_Font* other = fallback(pixelSize);
  return other && TTF_GlyphIsProvided32(other, codePoint) ? other : nullptr;
}

TTF_Font* TtfFonts::font(int pixelSize, bool bold) {
  if (!ok_) {
    if (started_ && !toldMissing_)
      log::error("text", "the system font DejaVu Sans is missing (package fonts-dejavu-core)");
    // Set even when SDL_ttf did not start, a case the constructor has already logged.
    toldMissing_ = true;
    return nullptr;
  }
  pixelSize = std::max(1, pixelSize);
  auto key = std::make_pair(pixelSize, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const std::string& path = bold ? bold_ : regular_;
  if (!std::filesystem::exists(path)) return nullptr;  // not yet: asked again with the next text
  TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
  if (!f) log::error("text", "cannot open font at size ", pixelSize, ": ", TTF_GetError());
  fonts_[key] = f;
  return f;
}

// Keyed by size alone, because there is one fallback file and bold text uses it as well.
TTF_Font* TtfFonts::fallback(int pixelSize) {
  if (fallback_.empty()) return nullptr;
  pixelSize = std::max(1, pixelSize);
  auto it = fallbacks_.find(pixelSize);
  if (it != fallbacks_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fallback_.c_str(), pixelSize);
  if (!f) log::error("text", "cannot open the fallback font at size ", pixelSize, ": ", TTF_GetError());
  fallbacks_[pixelSize] = f;
  return f;
}

// Without a primary font the result is empty, as it is for an empty text. "AB", two characters
// only the fallback has, and "!" give three runs: primary, fallback, primary.
std::vector<TtfFonts::Run> TtfFonts::runs(const std::string& text, int pixelSize, bool bold) {
  std::vector<Run> out;
  TTF_Font* primary = font(pixelSize, bold);
  if (!primary) return out;
  for (size_t at = 0; at < text.size();) {
    const size_t length = utf8LengthAt(text, at);
    const Uint32 c = codePointAt(text, at, length);
    TTF_Font* use = primary;
    // ASCII goes to the primary font without a lookup, so a space between two fallback characters
    // also starts a new run.
    if (c > 0x7F && !TTF_GlyphIsProvided32(primary, c)) {
      if (TTF_Font* other = otherFontFor(c, pixelSize, bold)) use = other;
    }
    if (out.empty() || out.back().font != use) out.push_back({use, {}});
    out.back().text.append(text, at, length);
    at += length;
  }
  return out;
}

Point TtfFonts::measure(const std::string& text, const TextStyle& style) {
  // Measured at 8 times the size and scaled down, so widths do not jump with rounding.
  constexpr int kOversample = 8;
  const int px = static_cast<int>(std::lround(style.size * kOversample));
  TTF_Font* f = font(px, style.bold);
  // A rough guess without a font, counting bytes rather than characters: 5 bytes at size 10 give
  // 30 by 12.
  if (!f) return {style.size * 0.6f * static_cast<float>(text.size()), style.size * 1.2f};
  // Starting from the primary font's height gives an empty text a full line's height, with width
  // 0.
  int width = 0, height = TTF_FontHeight(f);
  for (const Run& run : runs(text, px, style.bold)) {
    int w = 0, h = 0;
    TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h);
    width += w;
    height = std::max(height, h);
  }
  return {static_cast<float>(width) / kOversample, static_cast<float>(height) / kOversample};
}

SDL_Surface* TtfFonts::render(const std::string& text, int pixelSize, bool bold) {
  const std::vector<Run> pieces = runs(text, pixelSize, bold);
  if (pieces.empty()) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  if (pieces.size() == 1) return TTF_RenderUTF8_Blended(pieces[0].font, pieces[0].text.c_str(), white);
  // Each run drawn on its own, then set side by side on one line of their common baseline.
  std::vector<SDL_Surface*> drawn;
  int width = 0, ascent = 0, descent = 0;
  for (const Run& run : pieces) {
    // A run that failed to draw is stored as null, so that drawn[i] still belongs to pieces[i]
    // below.
    drawn.push_back(TTF_RenderUTF8_Blended(run.font, run.text.c_str(), white));
    if (drawn.back()) width += drawn.back()->w;
    ascent = std::max(ascent, TTF_FontAscent(run.font));
    // SDL_ttf gives the descent as a negative number. With ascents 30 and 28 and descents -8 and
    // -10, the line is 30 + 10 = 40 high and the second run starts 2 pixels down.
    descent = std::max(descent, -TTF_FontDescent(run.font));
  }
  SDL_Surface* line =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), ascent + descent, 32, SDL_PIXELFORMAT_ARGB8888);
  int x = 0;
  for (size_t i = 0; i < drawn.size(); ++i) {
    if (!drawn[i]) continue;
    // If the line could not be created, the loop still runs to free the drawn pieces, and null is
    // returned.
    if (line) {
      SDL_SetSurfaceBlendMode(drawn[i], SDL_BLENDMODE_NONE);  // copy the coverage as it is
      SDL_Rect to{x, ascent - TTF_FontAscent(pieces[i].font), drawn[i]->w, drawn[i]->h};
      SDL_BlitSurface(drawn[i], nullptr, line, &to);
    }
    x += drawn[i]->w;
    SDL_FreeSurface(drawn[i]);
  }
  return line;
}

}  // namespace dh

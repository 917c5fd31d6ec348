#include "platform/render/ttf_text.hpp"

#include <SDL2/SDL_ttf.h>

#include <array>
#include <cmath>
#include <filesystem>

#include "platform/log/log.hpp"

namespace dh {

namespace {
std::string firstExisting(std::initializer_list<const char*> paths) {
  for (const char* p : paths)
    if (std::filesystem::exists(p)) return p;
  return {};
}
}  // namespace

TtfFonts::TtfFonts() {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    log::error("text", "SDL_ttf did not start: ", TTF_GetError());
    return;
  }
  regular_ = firstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
  bold_ = firstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
  if (bold_.empty()) bold_ = regular_;
  if (regular_.empty())
    log::error("text", "the system font DejaVu Sans is missing (package fonts-dejavu-core)");
  ok_ = !regular_.empty();
}

TtfFonts::~TtfFonts() {
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

TTF_Font* TtfFonts::font(int pixelSize, bool bold) {
  if (!ok_) return nullptr;
  pixelSize = std::max(1, pixelSize);
  auto key = std::make_pair(pixelSize, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont((bold ? bold_ : regular_).c_str(), pixelSize);
  if (!f) log::error("text", "cannot open font at size ", pixelSize, ": ", TTF_GetError());
  fonts_[key] = f;
  return f;
}

Point TtfFonts::measure(const std::string& text, const TextStyle& style) {
  // Measured at 8 times the size and scaled down, so widths do not jump with rounding.
  constexpr int kOversample = 8;
  TTF_Font* f = font(static_cast<int>(std::lround(style.size * kOversample)), style.bold);
  if (!f) return {style.size * 0.6f * static_cast<float>(text.size()), style.size * 1.2f};
  int w = 0, h = 0;
  if (text.empty()) {
    h = TTF_FontHeight(f);
  } else {
    TTF_SizeUTF8(f, text.c_str(), &w, &h);
  }
  return {static_cast<float>(w) / kOversample, static_cast<float>(h) / kOversample};
}

}  // namespace dh

#include "platform/render/software_blits.hpp"

#include <cstdint>
#include <cstring>

namespace dh {

namespace {

// Sixteen lanes of 16 bits: four pixels' channels side by side, wide enough for a product of
// two channels.
typedef std::uint16_t Lanes __attribute__((vector_size(32)));
typedef std::uint8_t Bytes __attribute__((vector_size(16)));

// Each pixel's blue, green and red (the bytes in memory order) times the kept share, divided
// by 255, plus the fill's own share; the top byte 0.
struct BlendLanes {
  Lanes keep, add;
  explicit BlendLanes(SDL_Color color) {
    const auto share = [&](Uint8 c) { return static_cast<std::uint16_t>(c * color.a / 255); };
    const std::uint16_t kept = static_cast<std::uint16_t>(255 - color.a);
    const std::uint16_t perPixelKeep[4] = {kept, kept, kept, 0};
    const std::uint16_t perPixelAdd[4] = {share(color.b), share(color.g), share(color.r), 0};
    for (int i = 0; i < 16; ++i) keep[i] = perPixelKeep[i % 4], add[i] = perPixelAdd[i % 4];
  }
  Bytes operator()(Bytes pixels) const {
    const Lanes kept = __builtin_convertvector(pixels, Lanes) * keep;
    // kept / 255, truncated, as (x + 1 + x / 256) / 256 gives it for every x up to 255 * 255
    return __builtin_convertvector(((kept + 1 + (kept >> 8)) >> 8) + add, Bytes);
  }
  std::uint32_t one(std::uint32_t pixel) const {
    std::uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
      const std::uint32_t v = (pixel >> (8 * c)) & 0xFF;
      out |= (v * keep[c] / 255 + add[c]) << (8 * c);
    }
    return out;
  }
};

bool clipped(SDL_Rect& rect, const SDL_Surface* target) {
  return SDL_IntersectRect(&rect, &target->clip_rect, &rect) == SDL_TRUE;
}

}  // namespace

bool blendsSoftwareFills(const SDL_Surface* target) {
  return target && target->format->BytesPerPixel == 4 && target->format->Rmask == 0x00FF0000 &&
         target->format->Gmask == 0x0000FF00 && target->format->Bmask == 0x000000FF &&
         target->format->Amask == 0 && !SDL_MUSTLOCK(target);
}

void blendFillSoftware(SDL_Surface* target, SDL_Rect rect, SDL_Color color) {
  if (!clipped(rect, target)) return;
  const BlendLanes blend(color);
  auto* row = static_cast<std::uint8_t*>(target->pixels) +
              static_cast<std::ptrdiff_t>(rect.y) * target->pitch + static_cast<std::ptrdiff_t>(rect.x) * 4;
  for (int y = 0; y < rect.h; ++y, row += target->pitch) {
    int x = 0;
    for (; x + 4 <= rect.w; x += 4) {
      Bytes four;
      std::memcpy(&four, row + 4 * x, sizeof four);
      four = blend(four);
      std::memcpy(row + 4 * x, &four, sizeof four);
    }
    for (; x < rect.w; ++x) {
      std::uint32_t pixel = 0;
      std::memcpy(&pixel, row + 4 * x, 4);
      pixel = blend.one(pixel);
      std::memcpy(row + 4 * x, &pixel, 4);
    }
  }
}

void copyRowsSoftware(const void* pixels, int pitch, int w, int h, SDL_Surface* target, SDL_Point at) {
  SDL_Rect rect{at.x, at.y, w, h};
  if (!clipped(rect, target)) return;
  const auto* from = static_cast<const std::uint8_t*>(pixels) +
                     static_cast<std::ptrdiff_t>(rect.y - at.y) * pitch +
                     static_cast<std::ptrdiff_t>(rect.x - at.x) * 4;
  auto* to = static_cast<std::uint8_t*>(target->pixels) +
             static_cast<std::ptrdiff_t>(rect.y) * target->pitch + static_cast<std::ptrdiff_t>(rect.x) * 4;
  const auto bytes = static_cast<std::size_t>(rect.w) * 4;
  for (int y = 0; y < rect.h; ++y, from += pitch, to += target->pitch) std::memcpy(to, from, bytes);
}

}  // namespace dh

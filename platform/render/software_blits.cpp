#include "platform/render/software_blits.hpp"

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// A pixel of a picture with its own alpha over one of the target's, as the renderer's blend with
// each pixel's alpha does it: the colour channels times the alpha, its alpha channel times 255.
std::uint32_t blendOne(std::uint32_t picture, std::uint32_t below) {
  const std::uint32_t a = picture >> 24;
  if (a == 0) return below;
  if (a == 255) return picture;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t s = (picture >> shift) & 0xFF, d = (below >> shift) & 0xFF;
    out |= (((s * (shift == 24 ? 255 : a)) >> 8) + ((d * (255 - a)) >> 8)) << shift;
  }
  return out;
}

#ifdef __SSE2__
// The same for four pixels at once.
__m128i blendFour(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha = _mm_srli_epi32(s, 24);
  const __m128i none = _mm_cmpeq_epi32(alpha, zero), whole = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
  // each pixel's alpha in each of its four 16-bit lanes, 255 in the alpha channel's own lane
  const __m128i spread = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
  const __m128i ownLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0), lanes255 = _mm_set1_epi16(255);
  const auto half = [&](__m128i sHalf, __m128i dHalf, __m128i aHalf) {
    const __m128i fromPicture = _mm_srli_epi16(_mm_mullo_epi16(sHalf, _mm_or_si128(aHalf, ownLane)), 8);
    const __m128i fromBelow = _mm_srli_epi16(_mm_mullo_epi16(dHalf, _mm_xor_si128(aHalf, lanes255)), 8);
    return _mm_add_epi16(fromPicture, fromBelow);
  };
  const __m128i mixed = _mm_packus_epi16(
      half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(spread, spread)),
      half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(spread, spread)));
  const __m128i keep = _mm_or_si128(none, whole);
  return _mm_or_si128(_mm_andnot_si128(keep, mixed),
                      _mm_or_si128(_mm_and_si128(none, d), _mm_and_si128(whole, s)));
}
#endif

bool clipped(SDL_Rect& rect, const SDL_Surface* target) {
  return SDL_IntersectRect(&rect, &target->clip_rect, &rect) == SDL_TRUE;
}

// A picture of w x h placed at `at` on the target: the part inside the target's clip rectangle
// (none: a rectangle of no width) and the first of its rows in the picture and in the target.
struct Placed {
  SDL_Rect rect;
  const std::uint8_t* from = nullptr;
  std::uint8_t* to = nullptr;
  Placed(const void* pixels, int pitch, int w, int h, SDL_Surface* target, SDL_Point at)
      : rect{at.x, at.y, w, h} {
    if (!clipped(rect, target)) {
      rect.w = 0;
      return;
    }
    from = static_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(rect.y - at.y) * pitch +
           static_cast<std::ptrdiff_t>(rect.x - at.x) * 4;
    to = static_cast<std::uint8_t*>(target->pixels) + static_cast<std::ptrdiff_t>(rect.y) * target->pitch +
         static_cast<std::ptrdiff_t>(rect.x) * 4;
  }
};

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
  const Placed placed(pixels, pitch, w, h, target, at);
  if (placed.rect.w <= 0) return;
  const SDL_Rect& rect = placed.rect;
  const std::uint8_t* from = placed.from;
  std::uint8_t* to = placed.to;
  const auto bytes = static_cast<std::size_t>(rect.w) * 4;
  for (int y = 0; y < rect.h; ++y, from += pitch, to += target->pitch) std::memcpy(to, from, bytes);
}

bool blendsSoftwareRows(Uint32 format, const SDL_Surface* target) {
  return format == SDL_PIXELFORMAT_ARGB8888 && blendsSoftwareFills(target);
}

void blendRowsSoftware(const void* pixels, int pitch, int w, int h, SDL_Surface* target, SDL_Point at) {
  const Placed placed(pixels, pitch, w, h, target, at);
  if (placed.rect.w <= 0) return;
  const SDL_Rect& rect = placed.rect;
  const std::uint8_t* from = placed.from;
  std::uint8_t* to = placed.to;
  for (int y = 0; y < rect.h; ++y, from += pitch, to += target->pitch) {
    int x = 0;
#ifdef __SSE2__
    for (; x + 4 <= rect.w; x += 4) {
      const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * x));
      // four pixels of no alpha (most of a text's box) leave the target as it is, four of full
      // alpha (most of a picture) replace it
      const __m128i alpha = _mm_srli_epi32(four, 24);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF) continue;
      auto* out = reinterpret_cast<__m128i*>(to + 4 * x);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF)
        _mm_storeu_si128(out, four);
      else
        _mm_storeu_si128(out, blendFour(four, _mm_loadu_si128(out)));
    }
#endif
    for (; x < rect.w; ++x) {
      std::uint32_t picture = 0, below = 0;
      std::memcpy(&picture, from + 4 * x, 4);
      std::memcpy(&below, to + 4 * x, 4);
      below = blendOne(picture, below);
      std::memcpy(to + 4 * x, &below, 4);
    }
  }
}

}  // namespace dh

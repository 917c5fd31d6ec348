#include "platform/render/software_triangles.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace dh {
namespace {

constexpr int kFixedBits = 1;  // the software renderer's fixed point
constexpr int kFixedOne = 1 << kFixedBits;

int cross(const SDL_Point& a, const SDL_Point& b, int cx, int cy) {
  return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// The top-left rule: which edges own the pixels whose centres lie on them.
bool topLeft(const SDL_Point& a, const SDL_Point& b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

bool eightBitChannels(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 &&
         (f->Amask == 0 || f->Aloss == 0) && f->format != SDL_PIXELFORMAT_ARGB2101010;
}

struct Channels {
  std::uint32_t r, g, b, a;
};

// Where a 32-bit format keeps its four channels (held by value: the pixels written never alias it).
struct Layout {
  explicit Layout(const SDL_PixelFormat* f)
      : r(f->Rshift), g(f->Gshift), b(f->Bshift), a(f->Ashift), alpha(f->Amask != 0) {}
  Channels unpack(std::uint32_t p) const {
    return {(p >> r) & 0xFF, (p >> g) & 0xFF, (p >> b) & 0xFF, alpha ? (p >> a) & 0xFF : 0xFFu};
  }
  std::uint32_t pack(const Channels& c) const {
    const std::uint32_t rgb = (c.r << r) | (c.g << g) | (c.b << b);
    return alpha ? rgb | (c.a << a) : rgb;
  }
  int r, g, b, a;
  bool alpha;
};

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The pixels x of a row where the edge function w + x * step + bias stays at 0 or above: a
// narrowing of [first, last].
void narrowToEdge(std::int64_t w, std::int64_t step, std::int64_t bias, std::int64_t& first,
                  std::int64_t& last) {
  if (step > 0) {
    first = std::max(first, -floorDiv(w + bias, step));  // ceil((-bias - w) / step)
  } else if (step < 0) {
    last = std::min(last, floorDiv(w + bias, -step));
  } else if (w + bias < 0) {
    last = first - 1;
  }
}

// The renderer's per-pixel arithmetic for a texel over what lies below (its "slow" blitter).
struct Blender {
  Layout from, to;
  SDL_Color tint;
  bool tintColor, tintAlpha, blend;

  // The pixel that `texel` leaves on `below`; `below` itself where the arithmetic leaves it.
  std::uint32_t operator()(std::uint32_t texel, std::uint32_t below) const {
    Channels s = from.unpack(texel);
    if (tintColor) s.r = s.r * tint.r / 255, s.g = s.g * tint.g / 255, s.b = s.b * tint.b / 255;
    if (tintAlpha) s.a = s.a * tint.a / 255;
    if (!blend) return to.pack(s);
    if (s.a == 0) return below;  // each channel: 0 + 255 * d / 255 = d
    if (s.a == 255) return to.pack(s);
    s.r = s.r * s.a / 255, s.g = s.g * s.a / 255, s.b = s.b * s.a / 255;
    const Channels d = to.unpack(below);
    const std::uint32_t keep = 255 - s.a;
    return to.pack(
        {s.r + keep * d.r / 255, s.g + keep * d.g / 255, s.b + keep * d.b / 255, s.a + keep * d.a / 255});
  }
};

// A texel coordinate along a row: trunc(n / area) of a numerator that grows by `step` a pixel,
// kept as a floored quotient and remainder so that no pixel divides.
class TexelStep {
 public:
  TexelStep(std::int64_t numerator, std::int64_t step, std::int64_t area) : area_(area) {
    split(numerator, q_, r_);
    split(step, stepQ_, stepR_);
  }
  int value() const {
    return static_cast<int>(q_ < 0 && r_ != 0 ? q_ + 1 : q_);
  }  // toward zero, as C divides
  void next() {
    q_ += stepQ_, r_ += stepR_;
    if (r_ >= area_) r_ -= area_, ++q_;
  }

 private:
  void split(std::int64_t n, std::int64_t& q, std::int64_t& r) const {
    q = n / area_, r = n % area_;
    if (r < 0) r += area_, --q;
  }
  std::int64_t area_, q_ = 0, r_ = 0, stepQ_ = 0, stepR_ = 0;
};

}  // namespace

TexelBlocks::TexelBlocks(const SDL_Surface* picture)
    : width_(picture->w),
      height_(picture->h),
      blocksAcross_((picture->w + 31) / 32),
      format_(picture->format->format) {
  texels_.assign(static_cast<std::size_t>(blocksAcross_) * ((height_ + 31) / 32) * 1024, 0);
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(picture->pixels) + static_cast<std::ptrdiff_t>(y) * picture->pitch);
    for (int x = 0; x < width_; ++x) {
      const std::size_t block =
          static_cast<std::size_t>(y / 32) * blocksAcross_ + static_cast<std::size_t>(x / 32);
      texels_[block * 1024 + kSpread[x & 31] + (kSpread[y & 31] << 1)] = row[x];
    }
  }
}

bool drawsSoftwareTriangles(Uint32 format, const SDL_Surface* target) {
  const SDL_PixelFormat* picture = SDL_AllocFormat(format);
  const bool drawn = picture && target && eightBitChannels(picture) && eightBitChannels(target->format) &&
                     !SDL_MUSTLOCK(target);
  SDL_FreeFormat(const_cast<SDL_PixelFormat*>(picture));
  return drawn;
}

void blitSoftwareTriangle(const TexelBlocks& picture, SoftwareCorner a, SoftwareCorner b, SoftwareCorner c,
                          SDL_Surface* target, SDL_Color color, bool blend) {
  const SDL_Point &d0 = a.target, &d1 = b.target, &d2 = c.target;
  int area = cross(d0, d1, d2.x, d2.y);
  if (area == 0) return;
  // The texels on the far edges come in by one: the interpolation reaches its last value.
  const int maxX = std::max({a.texel.x, b.texel.x, c.texel.x}),
            minX = std::min({a.texel.x, b.texel.x, c.texel.x});
  const int maxY = std::max({a.texel.y, b.texel.y, c.texel.y}),
            minY = std::min({a.texel.y, b.texel.y, c.texel.y});
  for (SDL_Point* t : {&a.texel, &b.texel, &c.texel}) {
    if (maxX > minX && t->x == maxX) --t->x;
    if (maxY > minY && t->y == maxY) --t->y;
  }
  const SDL_Point &s0 = a.texel, &s1 = b.texel, &s2 = c.texel;
  const int minDx = std::min({d0.x, d1.x, d2.x}), maxDx = std::max({d0.x, d1.x, d2.x});
  const int minDy = std::min({d0.y, d1.y, d2.y}), maxDy = std::max({d0.y, d1.y, d2.y});
  SDL_Rect box{minDx >> kFixedBits, minDy >> kFixedBits, (maxDx - minDx) >> kFixedBits,
               (maxDy - minDy) >> kFixedBits};
  const SDL_Rect whole{0, 0, target->w, target->h};
  SDL_IntersectRect(&box, &whole, &box);
  SDL_IntersectRect(&box, &target->clip_rect, &box);
  if (box.w <= 0 || box.h <= 0) return;

  const bool clockwise = area > 0;
  area = std::abs(area);
  const int sign = clockwise ? 1 : -1;
  // Steps of the three edge functions a pixel right and a pixel down.
  const int step0x = sign * ((d1.y - d2.y) * kFixedOne), step1x = sign * ((d2.y - d0.y) * kFixedOne);
  const int step2x = sign * ((d0.y - d1.y) * kFixedOne), step0y = sign * ((d2.x - d1.x) * kFixedOne);
  const int step1y = sign * ((d0.x - d2.x) * kFixedOne), step2y = sign * ((d1.x - d0.x) * kFixedOne);
  const int px = box.x * kFixedOne + kFixedOne / 2, py = box.y * kFixedOne + kFixedOne / 2;
  int row0 = sign * cross(d1, d2, px, py), row1 = sign * cross(d2, d0, px, py),
      row2 = sign * cross(d0, d1, px, py);
  const int bias0 = topLeft(d1, d2, clockwise) ? 0 : -1, bias1 = topLeft(d2, d0, clockwise) ? 0 : -1;
  const int bias2 = topLeft(d0, d1, clockwise) ? 0 : -1;
  const int s20x = s0.x - s2.x, s21x = s1.x - s2.x, s20y = s0.y - s2.y, s21y = s1.y - s2.y;
  const std::int64_t baseX = static_cast<std::int64_t>(static_cast<int>(s2.x * area));
  const std::int64_t baseY = static_cast<std::int64_t>(static_cast<int>(s2.y * area));

  const bool tinted = color.r != 255 || color.g != 255 || color.b != 255 || color.a != 255;
  const bool copies = !blend && picture.format() == target->format->format && !tinted;
  SDL_PixelFormat* from = SDL_AllocFormat(picture.format());
  if (!from) return;
  const Blender mix{Layout(from),   Layout(target->format),
                    color,          color.r != 255 || color.g != 255 || color.b != 255,
                    color.a != 255, blend};
  SDL_FreeFormat(from);
  thread_local std::vector<std::uint32_t> row;
  auto* rowStart = static_cast<std::uint8_t*>(target->pixels) + box.y * target->pitch + box.x * 4;
  for (int y = 0; y < box.h; ++y, rowStart += target->pitch, row0 += step0y, row1 += step1y, row2 += step2y) {
    // The row's covered pixels, where all three edge functions are at 0 or above.
    std::int64_t first = 0, last = box.w - 1;
    narrowToEdge(row0, step0x, bias0, first, last);
    narrowToEdge(row1, step1x, bias1, first, last);
    narrowToEdge(row2, step2x, bias2, first, last);
    if (first > last) continue;
    const std::int64_t w0 = row0 + first * step0x, w1 = row1 + first * step1x;
    TexelStep u(w0 * s20x + w1 * s21x + baseX,
                static_cast<std::int64_t>(step0x) * s20x + static_cast<std::int64_t>(step1x) * s21x, area);
    TexelStep v(w0 * s20y + w1 * s21y + baseY,
                static_cast<std::int64_t>(step0x) * s20y + static_cast<std::int64_t>(step1x) * s21y, area);
    // The row's texels first, then the pixels: the texel reads (most of them misses of the
    // cache, the picture being read across) go on side by side, not one after each blend.
    const auto span = static_cast<std::size_t>(last - first + 1);
    if (row.size() < span) row.resize(span);
    for (std::size_t i = 0; i < span; ++i, u.next(), v.next()) row[i] = picture.at(u.value(), v.value());
    auto* out = reinterpret_cast<std::uint32_t*>(rowStart) + first;
    for (std::size_t i = 0; i < span; ++i) out[i] = copies ? row[i] : mix(row[i], out[i]);
  }
}

}  // namespace dh

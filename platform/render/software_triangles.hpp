#pragma once
// Textured triangles drawn straight into the target of SDL's software renderer, pixel for pixel
// as the renderer itself draws them (SDL 2's rule for which pixels a triangle covers, its choice
// of texel for each, its blending arithmetic), without its per-pixel divisions and pixel-format
// dispatch: the turned sprites of a race (the cars) are most of a software frame otherwise.
// Only 32-bit pictures and targets with 8 bits a channel are drawn here; for any other the
// caller lets the renderer draw.
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace dh {

namespace texel_order {
// The Z-order place of x (or, shifted one bit, of y) inside a block: its five bits spread apart.
constexpr std::uint16_t spread(std::uint32_t v) {
  std::uint32_t out = 0;
  for (int bit = 0; bit < 5; ++bit) out |= ((v >> bit) & 1u) << (2 * bit);
  return static_cast<std::uint16_t>(out);
}
inline constexpr std::uint16_t kSpread[32] = {
    spread(0),  spread(1),  spread(2),  spread(3),  spread(4),  spread(5),  spread(6),  spread(7),
    spread(8),  spread(9),  spread(10), spread(11), spread(12), spread(13), spread(14), spread(15),
    spread(16), spread(17), spread(18), spread(19), spread(20), spread(21), spread(22), spread(23),
    spread(24), spread(25), spread(26), spread(27), spread(28), spread(29), spread(30), spread(31)};
static_assert(kSpread[31] == 0x155 && (kSpread[31] | kSpread[31] << 1) == 1023);
}  // namespace texel_order

// A picture's pixels laid out for reading along any direction: blocks of 32 x 32 texels (a
// memory page) in rows, each block in Z order, so that four texels across and four down share
// a cache line. A turned sprite reads its picture across its rows; row by row, each texel of
// a turned row would be a cache line and a page of its own.
class TexelBlocks {
 public:
  explicit TexelBlocks(const SDL_Surface* picture);  // a 32-bit picture
  std::uint32_t at(int x, int y) const {
    x = x < 0 ? 0 : x >= width_ ? width_ - 1 : x;
    y = y < 0 ? 0 : y >= height_ ? height_ - 1 : y;
    const std::size_t block =
        static_cast<std::size_t>(y >> 5) * blocksAcross_ + static_cast<std::size_t>(x >> 5);
    return texels_[block * 1024 + kSpread[x & 31] + (kSpread[y & 31] << 1)];
  }
  int width() const { return width_; }
  int height() const { return height_; }
  Uint32 format() const { return format_; }

 private:
  static constexpr const std::uint16_t* kSpread = texel_order::kSpread;
  std::vector<std::uint32_t> texels_;
  int width_ = 0, height_ = 0, blocksAcross_ = 0;
  Uint32 format_ = 0;
};

// A triangle's corners as the software renderer keeps them: the target pixel truncated and
// doubled (one bit of fixed point), the picture's texel truncated.
struct SoftwareCorner {
  SDL_Point target;
  SDL_Point texel;
};

// Whether blitSoftwareTriangle draws pictures of `format` (a picture's) on `target`.
bool drawsSoftwareTriangles(Uint32 format, const SDL_Surface* target);

// Draws one triangle of `picture` on `target` tinted by `color` (the same at every corner),
// blended when `blend` (else copied). Corners are taken by value: the renderer moves the
// texels on the far edges in by one, for its own copy of them.
void blitSoftwareTriangle(const TexelBlocks& picture, SoftwareCorner a, SoftwareCorner b, SoftwareCorner c,
                          SDL_Surface* target, SDL_Color color, bool blend);

}  // namespace dh

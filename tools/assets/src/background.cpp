// The backdrop of the menu screens: a dirt oval seen from above at dusk, dark and soft enough
// that buttons and text stand out on it.
#include <cmath>

#include "draw.hpp"
#include "style.hpp"

namespace dh::assets {
namespace {

// Path of a stadium-shaped oval: straights of half-length `half` and end radius `r`.
void stadium(cairo_t* cr, double cx, double cy, double half, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx + half, cy, r, -kPi / 2, kPi / 2);
  cairo_arc(cr, cx - half, cy, r, kPi / 2, 3 * kPi / 2);
  cairo_close_path(cr);
}

void speckle(cairo_t* cr, Rng& rng, double w, double h, int count, Rgb light, Rgb dark, double alpha) {
  for (int i = 0; i < count; ++i) {
    const double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(0.4, 1.4);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    setColour(cr, rng.unit() < 0.5 ? light : dark, alpha * rng.range(0.3, 1));
    cairo_fill(cr);
  }
}

}  // namespace

void drawBackground(cairo_t* cr, const ImageFile& f) {
  const double w = f.width, h = f.height, cx = w / 2, cy = h / 2;
  Rng rng(42);

  // Infield grass, mown in stripes, and the ground around the track.
  for (int i = 0; i < 20; ++i) {
    cairo_rectangle(cr, i * w / 20, 0, w / 20 + 1, h);
    setColour(cr, i % 2 ? hex(0x26331b) : hex(0x2c3b20));
    cairo_fill(cr);
  }
  speckle(cr, rng, w, h, 9000, hex(0x3d4a2a), hex(0x141a0e), 0.7);

  // The racing surface: a wide dirt band with a darker groove where the cars run.
  const double half = w * 0.25, outer = h * 0.42, inner = h * 0.22;
  cairo_save(cr);
  cairo_new_path(cr);
  stadium(cr, cx, cy, half, outer);
  stadium(cr, cx, cy, half, inner);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  setColour(cr, hex(0x6e4628));
  cairo_fill(cr);
  speckle(cr, rng, w, h, 12000, hex(0x9a6a40), hex(0x3a2414), 0.8);
  // Tyre lines around the groove, each a slightly different oval.
  for (int i = 0; i < 26; ++i) {
    const double r = rng.range(inner + 8, outer - 10);
    cairo_new_path(cr);
    stadium(cr, cx + rng.range(-4, 4), cy + rng.range(-3, 3), half + rng.range(-6, 6), r);
    setColour(cr, hex(0x2e1c0e), rng.range(0.10, 0.28));
    cairo_set_line_width(cr, rng.range(1.5, 4.5));
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  stadium(cr, cx, cy, half, (inner + outer) / 2 - 4);
  setColour(cr, hex(0x3a2413), 0.35);
  cairo_set_line_width(cr, 22);
  cairo_stroke(cr);
  cairo_restore(cr);

  // Outer wall and the infield kerb.
  cairo_new_path(cr);
  stadium(cr, cx, cy, half, outer + 3);
  setColour(cr, hex(0xd8d0c0), 0.55);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_new_path(cr);
  stadium(cr, cx, cy, half, inner - 2);
  setColour(cr, hex(0xd8d0c0), 0.35);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The crowd in the grandstands beyond the wall, top and bottom.
  for (int side = 0; side < 2; ++side) {
    for (int row = 0; row < 3; ++row) {
      const double y = side == 0 ? 6 + row * 6 : h - 8 - row * 6;
      cairo_rectangle(cr, 40, y - 2.5, w - 80, 5);
      setColour(cr, hex(0x3a3a44), 0.6);
      cairo_fill(cr);
      for (double x = 44; x < w - 44; x += rng.range(2.5, 4.5)) {
        const Rgb shirt = mix(hex(0x2050c0), hex(0xe04020), rng.unit());
        cairo_new_path(cr);
        cairo_arc(cr, x, y + rng.range(-1, 1), 1.3, 0, 2 * kPi);
        setColour(cr, rng.unit() < 0.3 ? hex(0xe0c8a0) : shirt, 0.55);
        cairo_fill(cr);
      }
    }
  }
  // Floodlights at the four corners.
  for (double fx : {w * 0.06, w * 0.94})
    for (double fy : {h * 0.08, h * 0.92}) {
      cairo_pattern_t* lamp = cairo_pattern_create_radial(fx, fy, 0, fx, fy, h * 0.45);
      cairo_pattern_add_color_stop_rgba(lamp, 0, 1.0, 0.92, 0.7, 0.30);
      cairo_pattern_add_color_stop_rgba(lamp, 0.2, 1.0, 0.85, 0.55, 0.10);
      cairo_pattern_add_color_stop_rgba(lamp, 1, 1.0, 0.8, 0.5, 0.0);
      cairo_set_source(cr, lamp);
      cairo_paint(cr);
      cairo_pattern_destroy(lamp);
      cairo_new_path(cr);
      cairo_arc(cr, fx, fy, 3, 0, 2 * kPi);
      setColour(cr, hex(0xfff4d0), 0.9);
      cairo_fill(cr);
    }

  // Dusk light: a warm glow from the floodlights at the top, darkness toward the corners.
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx, -h * 0.2, 0, cx, -h * 0.2, h * 1.1);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.75, 0.4, 0.28);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.75, 0.4, 0.0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);

  cairo_rectangle(cr, 0, 0, w, h);
  setColour(cr, hex(0x120a05), 0.42);
  cairo_fill(cr);

  cairo_pattern_t* vignette = cairo_pattern_create_radial(cx, cy, h * 0.3, cx, cy, w * 0.62);
  cairo_pattern_add_color_stop_rgba(vignette, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(vignette, 1, 0, 0, 0, 0.7);
  cairo_set_source(cr, vignette);
  cairo_paint(cr);
  cairo_pattern_destroy(vignette);
}

}  // namespace dh::assets

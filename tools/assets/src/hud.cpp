// Small pictures of the race and the coin panel: coin, padlock, pause button, start target,
// chequered flag and the start/finish strip.
#include <cmath>

#include "draw.hpp"
#include "style.hpp"

namespace dh::assets {

// The width alone sets the size and both centre coordinates, so the picture is expected to be
// square.
void drawCoin(cairo_t* cr, const ImageFile& f) {
  const double s = f.width, c = s / 2, r = s / 2 - 0.75;
  cairo_new_path(cr);
  cairo_arc(cr, c, c, r, 0, 2 * kPi);
  fillVertical(cr, hex(0xfff08a), hex(0xd98a00), 0, s);
  setColour(cr, hex(0x6a3c00));
  cairo_set_line_width(cr, s * 0.07);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, c, c, r * 0.68, 0, 2 * kPi);
  // This gradient runs dark to light, the reverse of the rim's, which makes the face look sunk
  // into the coin.
  fillVertical(cr, hex(0xe0a010), hex(0xffe066), 0, s);
  setColour(cr, hex(0x9a6200), 0.8);
  cairo_set_line_width(cr, s * 0.04);
  cairo_stroke(cr);
  drawText(cr, "D", c, c, s * 0.5, {hex(0xfff6c0), hex(0xffd040), hex(0x8a5000), s * 0.035, 0});
  // Shine.
  cairo_new_path(cr);
  cairo_arc(cr, c - r * 0.35, c - r * 0.4, r * 0.22, 0, 2 * kPi);
  setColour(cr, {1, 1, 1}, 0.5);
  cairo_fill(cr);
}

void drawPadlock(cairo_t* cr, const ImageFile& f) {
  const double w = f.width, h = f.height;
  // Shackle.
  cairo_new_path(cr);
  // With y pointing down, pi to 2 pi is the upper half circle, drawn left to right. It ends on the
  // right, so that leg continues the line while the left leg needs its own move_to.
  cairo_arc(cr, w / 2, h * 0.38, w * 0.22, kPi, 2 * kPi);
  cairo_line_to(cr, w / 2 + w * 0.22, h * 0.5);
  cairo_move_to(cr, w / 2 - w * 0.22, h * 0.38);
  // Both legs run to 0.5 of the height, past the body's top at 0.44, so the body drawn next hides
  // their ends.
  cairo_line_to(cr, w / 2 - w * 0.22, h * 0.5);
  setColour(cr, colours::kInk);
  cairo_set_line_width(cr, w * 0.16);
  // The wide ink stroke stays visible as an edge of 0.035 of the width on each side of the
  // narrower steel one.
  cairo_stroke_preserve(cr);
  setColour(cr, hex(0xc8ccd2));
  cairo_set_line_width(cr, w * 0.09);
  cairo_stroke(cr);
  // Body with its keyhole.
  cairo_new_path(cr);
  roundedRect(cr, w * 0.16, h * 0.44, w * 0.68, h * 0.50, w * 0.09);
  fillVertical(cr, hex(0xffd84a), hex(0xc07a00), h * 0.44, h * 0.94);
  setColour(cr, colours::kInk);
  cairo_set_line_width(cr, w * 0.05);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, w / 2, h * 0.64, w * 0.07, 0, 2 * kPi);
  // Hole and slot overlap but turn the same way round, so under cairo's default winding rule one
  // fill covers both without a gap.
  cairo_rectangle(cr, w / 2 - w * 0.03, h * 0.64, w * 0.06, h * 0.16);
  setColour(cr, colours::kInk);
  cairo_fill(cr);
}

void drawPauseIcon(cairo_t* cr, const ImageFile& f) {
  const double s = f.width, c = s / 2;
  cairo_new_path(cr);
  cairo_arc(cr, c, c, c - 1, 0, 2 * kPi);
  fillVertical(cr, hex(0x505860), hex(0x1a1e22), 0, s);
  setColour(cr, hex(0xf0f0f0));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The bars are centred 15% of the width either side of the middle and are 16% wide, which leaves
  // a gap of 14% between them.
  for (double x : {c - s * 0.15, c + s * 0.15}) {
    cairo_new_path(cr);
    roundedRect(cr, x - s * 0.08, s * 0.28, s * 0.16, s * 0.44, 1);
    setColour(cr, hex(0xf8f8f8));
    cairo_fill(cr);
  }
}

void drawStartTarget(cairo_t* cr, const ImageFile& f) {
  // A spinning ring of red and white segments around crosshairs: it turns as it fades, so the
  // segments must show the turn.
  const double s = f.width, c = s / 2;
  constexpr int kSegments = 12;
  // Each segment covers 30 degrees. The count has to stay even for the colours to alternate across
  // the seam, where white segment 11 meets red segment 0.
  for (int i = 0; i < kSegments; ++i) {
    const double a0 = i * 2 * kPi / kSegments, a1 = (i + 1) * 2 * kPi / kSegments;
    cairo_new_path(cr);
    cairo_arc(cr, c, c, c - 1.5, a0, a1);
    // The inner arc runs backwards from a1 to a0. Cairo joins it to the end of the outer arc with
    // a straight line, and closing the path draws the other side.
    cairo_arc_negative(cr, c, c, c * 0.72, a1, a0);
    cairo_close_path(cr);
    setColour(cr, i % 2 ? hex(0xf4f4f4) : hex(0xd7261e));
    cairo_fill(cr);
  }
  // The two circles come after the segments so that ink covers the coloured edges of the ring.
  for (double r : {c - 1.5, c * 0.72}) {
    cairo_new_path(cr);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    setColour(cr, colours::kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  cairo_arc(cr, c, c, c * 0.4, 0, 2 * kPi);
  setColour(cr, hex(0xffc21a), 0.9);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_new_path(cr);
  // The hairs stop just inside the ring: at size 100 they run from 15 to 85, while the ring's
  // inner edge lies at 14 and 86.
  cairo_move_to(cr, c, c * 0.3);
  cairo_line_to(cr, c, s - c * 0.3);
  cairo_move_to(cr, c * 0.3, c);
  cairo_line_to(cr, s - c * 0.3, c);
  setColour(cr, colours::kInk, 0.9);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, c, c, 3, 0, 2 * kPi);
  setColour(cr, hex(0xd7261e));
  cairo_fill(cr);
}

void drawFlag(cairo_t* cr, const ImageFile& f) {
  const double w = f.width, h = f.height;
  const double poleX = w * 0.08;
  // A waving chequered cloth: each column of squares follows a sine wave.
  const double x0 = poleX + 2, x1 = w - 2, top = h * 0.08, clothH = h * 0.66;
  constexpr int kCols = 8, kRows = 5;
  // One full sine period over the cloth, 7% of the height up and down. It is zero at both ends, so
  // the cloth keeps its place at the pole, and its crest stays below the picture's top because the
  // cloth starts at 8%.
  auto wave = [&](double x) { return std::sin((x - x0) / (x1 - x0) * 2 * kPi) * h * 0.07; };
  for (int col = 0; col < kCols; ++col)
    for (int row = 0; row < kRows; ++row) {
      const double xa = x0 + (x1 - x0) * col / kCols, xb = x0 + (x1 - x0) * (col + 1) / kCols;
      const double ya = top + clothH * row / kRows, yb = top + clothH * (row + 1) / kRows;
      cairo_new_path(cr);
      // Corners are computed from the shared column edges, so neighbouring squares meet exactly
      // along the wave.
      cairo_move_to(cr, xa, ya + wave(xa));
      cairo_line_to(cr, xb, ya + wave(xb));
      cairo_line_to(cr, xb, yb + wave(xb));
      cairo_line_to(cr, xa, yb + wave(xa));
      cairo_close_path(cr);
      // Light squares go from 1.0 at the pole to 0.70 in the middle column (col 4) and brighten
      // again toward the free end, which reads as folds. Dark squares stay flat.
      const double shade = 0.85 + 0.15 * std::cos((xa - x0) / (x1 - x0) * 2 * kPi);
      if ((col + row) % 2 == 0)
        setColour(cr, {shade, shade, shade});
      else
        setColour(cr, {0.08, 0.08, 0.08});
      cairo_fill(cr);
    }
  // Outline of the cloth.
  cairo_new_path(cr);
  cairo_move_to(cr, x0, top + wave(x0));
  // The outline goes right along the top edge and back along the bottom in steps of one pixel, so
  // it follows the curve more closely than the straight-sided squares do.
  for (double x = x0; x <= x1; x += 1) cairo_line_to(cr, x, top + wave(x));
  for (double x = x1; x >= x0; x -= 1) cairo_line_to(cr, x, top + clothH + wave(x));
  cairo_close_path(cr);
  setColour(cr, colours::kInk);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // Pole.
  cairo_new_path(cr);
  // The pole's right side lies at poleX + 2, where the cloth begins; drawn last, it covers the
  // cloth's outline there.
  roundedRect(cr, poleX - 2, 1, 4, h - 2, 2);
  fillVertical(cr, hex(0xe8e8e8), hex(0x7a7a7a), 0, h);
  setColour(cr, colours::kInk);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void drawStartFinish(cairo_t* cr, const ImageFile& f) {
  const double w = f.width, h = f.height, s = w / 3;
  // Three squares across set the square size, and the rows round up to fill the height: a 30 x 95
  // strip has 10-pixel squares in 10 rows.
  const int rows = static_cast<int>(std::ceil(h / s));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 3; ++c) {
      // The last row is cut to the height that remains, 5 pixels in that strip.
      cairo_rectangle(cr, c * s, r * s, s, std::min(s, h - r * s));
      setColour(cr, (r + c) % 2 ? hex(0x111111) : hex(0xffffff));
      cairo_fill(cr);
    }
}

}  // namespace dh::assets

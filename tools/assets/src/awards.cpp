// Place cups, and the mini-map dots and place-list helmets in each car's colours.
#include <cmath>
#include <string>

#include "car_body.hpp"
#include "draw.hpp"
#include "style.hpp"

namespace dh::assets {
namespace {

struct Metal {
  Rgb light, dark, edge;
};

// Places 1 to 3 get gold, silver and bronze; every other value, 4 as well as 0, falls to the blue
// default, so no place is rejected.
Metal metalFor(int place) {
  switch (place) {
    case 1:
      return {hex(0xfff08a), hex(0xd99a00), hex(0x5a3a00)};
    case 2:
      return {hex(0xf4f6fa), hex(0x8e98a6), hex(0x303844)};
    case 3:
      return {hex(0xf4b880), hex(0xa35a22), hex(0x3e1e06)};
    default:
      return {hex(0x8cc4ee), hex(0x2e5f96), hex(0x0e2240)};
  }
}

}  // namespace

void drawCup(cairo_t* cr, const ImageFile& f) {
  const double w = f.width, h = f.height;
  const Metal m = metalFor(f.index);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Handles.
  for (double side : {-1.0, 1.0}) {
    // Each handle is a ring centred 0.30 w from the middle with radius 0.12 w. They are drawn
    // before the bowl, which then covers their inner parts and leaves only the ears showing.
    cairo_new_path(cr);
    cairo_arc(cr, w / 2 + side * w * 0.30, h * 0.30, w * 0.12, 0, 2 * kPi);
    setColour(cr, m.edge);
    cairo_set_line_width(cr, w * 0.09);
    cairo_stroke_preserve(cr);
    setColour(cr, m.dark);
    cairo_set_line_width(cr, w * 0.045);
    cairo_stroke(cr);
  }
  // Bowl, stem and base.
  cairo_new_path(cr);
  cairo_move_to(cr, w * 0.18, h * 0.08);
  cairo_line_to(cr, w * 0.82, h * 0.08);
  cairo_curve_to(cr, w * 0.82, h * 0.46, w * 0.66, h * 0.58, w * 0.56, h * 0.60);
  cairo_line_to(cr, w * 0.56, h * 0.72);
  cairo_line_to(cr, w * 0.44, h * 0.72);
  cairo_line_to(cr, w * 0.44, h * 0.60);
  cairo_curve_to(cr, w * 0.34, h * 0.58, w * 0.18, h * 0.46, w * 0.18, h * 0.08);
  cairo_close_path(cr);
  // The gradient runs across the bowl's full width with its bright stop at 35 %, x = 0.404 w, so
  // the highlight sits left of the middle.
  cairo_pattern_t* p = cairo_pattern_create_linear(w * 0.18, 0, w * 0.82, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, m.dark.r, m.dark.g, m.dark.b);
  cairo_pattern_add_color_stop_rgb(p, 0.35, m.light.r, m.light.g, m.light.b);
  cairo_pattern_add_color_stop_rgb(p, 1, m.dark.r, m.dark.g, m.dark.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  setColour(cr, m.edge);
  cairo_set_line_width(cr, w * 0.035);
  cairo_stroke(cr);
  cairo_new_path(cr);
  roundedRect(cr, w * 0.26, h * 0.72, w * 0.48, h * 0.20, w * 0.04);
  // The stroke below outlines the base along this same path, so the fill must leave the path in
  // place.
  fillVertical(cr, hex(0x4a3320), hex(0x22160c), h * 0.72, h * 0.92);
  setColour(cr, m.edge);
  cairo_set_line_width(cr, w * 0.03);
  cairo_stroke(cr);
  const std::string place = std::to_string(f.index);
  // Two digits need more width: on a cup 100 high, place 4 is drawn at 36 and place 10 at 30.
  const double size = place.size() > 1 ? h * 0.30 : h * 0.36;
  drawText(cr, place, w / 2, h * 0.31, size, {hex(0xffffff), m.light, m.edge, w * 0.035, 0});
}

void drawMapDot(cairo_t* cr, const ImageFile& f) {
  const Livery l = liveryFor(f.index);
  const double s = f.width, c = s / 2;
  cairo_new_path(cr);
  // The dark rim is what stays visible between the two discs, 0.7 units wide at any picture size.
  // Only the width is read, so the picture is taken to be square.
  cairo_arc(cr, c, c, c - 0.4, 0, 2 * kPi);
  setColour(cr, colours::kInk);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, c, c, c - 1.1, 0, 2 * kPi);
  setColour(cr, lighter(l.body, 0.1));
  cairo_fill(cr);
}

void drawHelmet(cairo_t* cr, const ImageFile& f) {
  // A helmet seen from the side, facing right, in the car's paint.
  const Livery l = liveryFor(f.index);
  const double s = f.width;
  cairo_save(cr);
  // The shape is laid out on a 30 unit grid scaled by the width alone. Line widths scale too, so
  // at width 60 the 2 unit outline becomes 4.
  cairo_scale(cr, s / 30.0, s / 30.0);
  cairo_new_path(cr);
  cairo_move_to(cr, 3, 22);
  cairo_curve_to(cr, 1, 8, 10, 1, 18, 2);
  cairo_curve_to(cr, 25, 3, 29, 9, 28, 16);
  cairo_line_to(cr, 28, 24);
  cairo_line_to(cr, 20, 27);
  cairo_line_to(cr, 6, 27);
  cairo_close_path(cr);
  fillVertical(cr, lighter(l.body, 0.3), darker(l.body, 0.2), 2, 27);
  setColour(cr, colours::kInk);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Stripe and visor.
  cairo_new_path(cr);
  cairo_move_to(cr, 5, 13);
  cairo_curve_to(cr, 9, 6, 16, 4, 22, 5);
  setColour(cr, l.accent);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_new_path(cr);
  roundedRect(cr, 15, 11, 14, 7, 2.5);
  fillVertical(cr, hex(0x6a8aa8), hex(0x18222c), 11, 18);
  setColour(cr, colours::kInk);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace dh::assets

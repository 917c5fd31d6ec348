// The garage pictures: each class's car seen from the side, nose to the right, in the same
// paint and number as its race sprite.
#include <cmath>
#include <string>

#include "car_body.hpp"
#include "draw.hpp"

namespace dh::assets {
namespace {

// Strokes the current path in ink and uses it up, because cairo_stroke clears the path. A caller
// that also wants a fill must do that first with cairo_fill_preserve, as paintSide and wheel do.
void outline(cairo_t* cr, double width = 1.6) {
  setColour(cr, colours::kInk);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Fills the current path with the paint, lighter along the top like a lit flank.
void paintSide(cairo_t* cr, Rgb c, double y0, double y1) {
  // The ramp is fixed in user space from y0 to y1 and not to the path, so callers pass the shape's
  // own top and bottom. Parts beyond either end take the end colour.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  const Rgb top = lighter(c, 0.3), bottom = darker(c, 0.35);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 0.45, c.r, c.g, c.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  // The path has to survive the fill because outline below strokes it.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  outline(cr);
}

// cy is the hub, not the point on the ground, so callers pass ground minus radius: with ground at
// 84 and a radius of 19 the hub is at 65.
void wheel(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  setColour(cr, hex(0x1a1a1c));
  cairo_fill_preserve(cr);
  outline(cr, 1.4);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * kPi);
  // The ramp spans the whole tyre from upper left to lower right, so the smaller rim shows only
  // its middle, roughly from 0.31 to 0.69, and neither end colour appears pure.
  cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.95, 0.95, 0.97);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.47, 0.52);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  outline(cr, 1.0);
  for (int i = 0; i < 5; ++i) {
    const double a = i * 2 * kPi / 5;
    cairo_new_path(cr);
    cairo_arc(cr, cx + std::cos(a) * r * 0.3, cy + std::sin(a) * r * 0.3, r * 0.07, 0, 2 * kPi);
    setColour(cr, hex(0x3a3c40));
    cairo_fill(cr);
  }
}

void sideNumber(cairo_t* cr, int index, const Livery& l, double cx, double cy, double size) {
  // The channels add up to between 0 and 3, and half of that splits light from dark. A yellow
  // number (1 + 1 + 0 = 2) gets an ink outline, a pure red one (1) gets white.
  const Rgb outlineColour = (l.number.r + l.number.g + l.number.b > 1.5) ? colours::kInk : hex(0xffffff);
  drawText(cr, std::to_string(index), cx, cy, size, {l.number, l.number, outlineColour, size * 0.08, 0});
}

void helmetSide(cairo_t* cr, double cx, double cy, double r, const Livery& l) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  paintSide(cr, l.accent, cy - r, cy + r);
  cairo_new_path(cr);
  // The visor starts at the helmet's centre and reaches right, so the driver faces the nose of the
  // car.
  roundedRect(cr, cx, cy - r * 0.35, r * 0.95, r * 0.55, r * 0.2);
  setColour(cr, hex(0x1d2833));
  cairo_fill(cr);
}

void cageBar(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColour(cr, colours::kInk);
  cairo_set_line_width(cr, 4);
  // One path is stroked twice: 4 wide in ink, then 2.2 wide in grey, which leaves 0.9 of ink
  // showing on each side. The first stroke must preserve the path or the second has nothing to
  // draw.
  cairo_stroke_preserve(cr);
  setColour(cr, hex(0x9a9ea6));
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
}

// Midgets and sprint cars share the open-wheel chassis; sprint cars are a size larger and
// carry their wings.
void openWheeler(cairo_t* cr, int index, const Livery& l, bool sprint) {
  const double rearR = sprint ? 19 : 17, frontR = sprint ? 14 : 13, ground = 84;
  // Cage and helmet come before the body, which then covers the feet of the bars at y 56 to 58 and
  // the lower edge of the helmet.
  cageBar(cr, 48, 58, 56, 24);
  cageBar(cr, 56, 24, 80, 26);
  cageBar(cr, 80, 26, 86, 56);
  helmetSide(cr, 66, 38, 8, l);
  // Tail tank, body and nose in one piece.
  cairo_new_path(cr);
  cairo_move_to(cr, 12, 50);
  cairo_curve_to(cr, 12, 40, 22, 38, 34, 38);
  cairo_line_to(cr, 50, 44);
  cairo_line_to(cr, 92, 48);
  cairo_line_to(cr, 140, 58);
  cairo_curve_to(cr, 144, 60, 144, 66, 138, 67);
  cairo_line_to(cr, 48, 70);
  cairo_line_to(cr, 18, 68);
  cairo_curve_to(cr, 12, 66, 12, 58, 12, 50);
  cairo_close_path(cr);
  // 38 and 70 are the highest and lowest points of the path above; move them along with the shape
  // or the shading shifts.
  paintSide(cr, l.body, 38, 70);
  cairo_new_path(cr);
  cairo_move_to(cr, 92, 52);
  cairo_line_to(cr, 138, 61);
  cairo_line_to(cr, 136, 64);
  cairo_line_to(cr, 92, 57);
  cairo_close_path(cr);
  setColour(cr, l.accent);
  cairo_fill(cr);
  // The wheels go on after the body so that they stand outside it. The two closed-body cars draw
  // their rear wheels first instead and let the body cover the tops.
  wheel(cr, 34, ground - rearR, rearR);
  wheel(cr, 120, ground - frontR, frontR);
  if (!sprint) {
    // The tyre's top edge is at 84 - 34 = 50, close to the middle of the number at 52, so the
    // number has to be drawn after the wheel.
    sideNumber(cr, index, l, 30, 52, 15);
    return;
  }
  // The top wing's side board, on struts over the cage, carries the number; the nose wing's
  // board stands over the front wheel.
  cageBar(cr, 58, 24, 52, 14);
  cageBar(cr, 78, 26, 82, 14);
  cairo_new_path(cr);
  cairo_move_to(cr, 14, 4);
  cairo_line_to(cr, 104, 2);
  cairo_line_to(cr, 110, 16);
  cairo_line_to(cr, 22, 24);
  cairo_close_path(cr);
  paintSide(cr, l.body, 2, 24);
  cairo_new_path(cr);
  // The accent corner repeats the board's front edge from (104, 2) to (110, 16), so both shapes
  // must change together.
  cairo_move_to(cr, 104, 2);
  cairo_line_to(cr, 110, 16);
  cairo_line_to(cr, 104, 17);
  cairo_close_path(cr);
  setColour(cr, l.accent);
  cairo_fill(cr);
  sideNumber(cr, index, l, 58, 13, 16);
  cageBar(cr, 122, 48, 124, 58);
  cageBar(cr, 138, 48, 136, 61);
  cairo_new_path(cr);
  roundedRect(cr, 116, 38, 28, 12, 2);
  paintSide(cr, l.accent, 38, 50);
}

void modified(cairo_t* cr, int index, const Livery& l) {
  const double ground = 84;
  // The rear wheel lies under the body and shows through the arch cut into the outline below; the
  // front wheel is drawn last.
  wheel(cr, 34, ground - 16, 16);
  // Slab body with a sloping nose; the front wheel stands free ahead of it.
  cairo_new_path(cr);
  cairo_move_to(cr, 8, 40);
  cairo_line_to(cr, 40, 36);
  cairo_line_to(cr, 50, 18);
  cairo_line_to(cr, 78, 17);
  cairo_line_to(cr, 90, 38);
  cairo_line_to(cr, 108, 46);
  cairo_line_to(cr, 108, 62);
  cairo_line_to(cr, 54, 66);
  // The arch shares the wheel's centre (34, 84 - 16 = 68) and is 3 units larger than the tyre.
  // With y pointing down, the negative direction from 0 to pi passes over the top and cuts into
  // the body; cairo_arc would bulge downward instead.
  cairo_arc_negative(cr, 34, 68, 19, 0, kPi);
  cairo_line_to(cr, 8, 66);
  cairo_close_path(cr);
  paintSide(cr, l.body, 17, 66);
  // Window, side flash and spoiler.
  cairo_new_path(cr);
  cairo_move_to(cr, 54, 22);
  cairo_line_to(cr, 75, 21);
  cairo_line_to(cr, 84, 36);
  cairo_line_to(cr, 52, 36);
  cairo_close_path(cr);
  setColour(cr, hex(0x1d2833));
  cairo_fill_preserve(cr);
  outline(cr, 1.2);
  cairo_new_path(cr);
  cairo_move_to(cr, 10, 44);
  cairo_line_to(cr, 106, 50);
  cairo_line_to(cr, 106, 54);
  cairo_line_to(cr, 10, 49);
  cairo_close_path(cr);
  setColour(cr, l.accent);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 6, 40);
  cairo_line_to(cr, 4, 28);
  cairo_line_to(cr, 12, 28);
  cairo_line_to(cr, 16, 39);
  cairo_close_path(cr);
  paintSide(cr, l.accent, 28, 40);
  sideNumber(cr, index, l, 72, 56, 15);
  cageBar(cr, 100, 58, 122, 66);  // front suspension arm
  // Drawn after the suspension arm to cover its outer end. The tyre's rear edge is at 122 - 14 =
  // 108, exactly where the body stops.
  wheel(cr, 122, ground - 14, 14);
}

void lateModel(cairo_t* cr, int index, const Livery& l) {
  const double ground = 84;
  // Both wheels come before the body, which has an arch for each.
  wheel(cr, 32, ground - 15, 15);
  wheel(cr, 116, ground - 15, 15);
  // The wedge: high square tail with its spoiler, low nose.
  cairo_new_path(cr);
  cairo_move_to(cr, 6, 36);
  cairo_line_to(cr, 44, 32);
  cairo_line_to(cr, 54, 14);
  cairo_line_to(cr, 86, 14);
  cairo_line_to(cr, 100, 36);
  cairo_line_to(cr, 144, 52);
  cairo_line_to(cr, 144, 64);
  cairo_line_to(cr, 134, 66);
  // The underside is traced from nose to tail, so the front arch comes before the rear one. Both
  // are centred on their wheels at y 69 with radius 18, 3 more than the tyre.
  cairo_arc_negative(cr, 116, 69, 18, 0, kPi);
  cairo_line_to(cr, 52, 66);
  cairo_arc_negative(cr, 32, 69, 18, 0, kPi);
  cairo_line_to(cr, 6, 66);
  cairo_close_path(cr);
  paintSide(cr, l.body, 14, 66);
  cairo_new_path(cr);
  cairo_move_to(cr, 58, 18);
  cairo_line_to(cr, 84, 18);
  cairo_line_to(cr, 95, 34);
  cairo_line_to(cr, 50, 34);
  cairo_close_path(cr);
  setColour(cr, hex(0x1d2833));
  cairo_fill_preserve(cr);
  outline(cr, 1.2);
  cairo_new_path(cr);
  cairo_move_to(cr, 8, 42);
  cairo_line_to(cr, 142, 56);
  cairo_line_to(cr, 142, 60);
  cairo_line_to(cr, 8, 47);
  cairo_close_path(cr);
  setColour(cr, l.accent);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 4, 36);
  cairo_line_to(cr, 2, 22);
  cairo_line_to(cr, 22, 30);
  cairo_line_to(cr, 22, 34);
  cairo_close_path(cr);
  setColour(cr, hex(0xc8d4dc), 0.85);
  cairo_fill_preserve(cr);
  outline(cr, 1.2);
  sideNumber(cr, index, l, 74, 53, 15);
}

}  // namespace

void drawShopCar(cairo_t* cr, const ImageFile& f) {
  const Livery l = liveryFor(f.index);
  cairo_save(cr);
  // Everything below is laid out on a 150 x 90 grid, line widths included. A 300 x 180 picture
  // scales by 2 both ways; a picture that is not 5:3 stretches the car.
  cairo_scale(cr, f.width / 150.0, f.height / 90.0);
  // Shadow on the floor.
  cairo_save(cr);
  cairo_translate(cr, 76, 84);
  // Squashing the height to 0.12 turns the circle of radius 70 into an ellipse 140 wide and about
  // 17 high, centred on the ground line at y 84 where the tyres stand.
  cairo_scale(cr, 1, 0.12);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 70);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.55);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 70, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  // Class 4 has no case of its own: it and every value outside 1 to 3 get the winged sprint car.
  switch (f.carClass) {
    case 1:
      openWheeler(cr, f.index, l, false);
      break;
    case 2:
      modified(cr, f.index, l);
      break;
    case 3:
      lateModel(cr, f.index, l);
      break;
    default:
      openWheeler(cr, f.index, l, true);
      break;
  }
  cairo_restore(cr);
}

}  // namespace dh::assets

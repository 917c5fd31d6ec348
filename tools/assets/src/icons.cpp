/*
 * Builds the button icons as Cairo paths in a unit square around the origin, with y growing
 * downwards, and paints them at the wanted place and size. The path functions add outlines to the
 * current path without painting; drawIcon sets up the transform, picks the function for the icon,
 * then strokes and fills what it left. The podium's star and the share bubble's heart come in a
 * second pass, because they have colours of their own.
 */
#include "icons.hpp"

#include <cmath>

namespace dh::assets {
namespace {

// Arrow pointing up, in a unit square centred on the origin.
void arrowPath(cairo_t* cr) {
  cairo_move_to(cr, 0, -0.42);
  cairo_line_to(cr, 0.40, 0.02);
  cairo_line_to(cr, 0.16, 0.02);
  cairo_line_to(cr, 0.16, 0.40);
  cairo_line_to(cr, -0.16, 0.40);
  cairo_line_to(cr, -0.16, 0.02);
  cairo_line_to(cr, -0.40, 0.02);
  cairo_close_path(cr);
}

// The tip lies at y - 0.16 and the feet end at y + 0.24. drawIcon stacks two, at -0.20 and 0.16,
// spanning -0.36 to 0.04 and 0.00 to 0.40; the ranges overlap, but the bend keeps the shapes
// apart.
void chevronPath(cairo_t* cr, double y) {
  cairo_move_to(cr, 0, y - 0.16);
  cairo_line_to(cr, 0.38, y + 0.12);
  cairo_line_to(cr, 0.24, y + 0.24);
  cairo_line_to(cr, 0, y + 0.04);
  cairo_line_to(cr, -0.24, y + 0.24);
  cairo_line_to(cr, -0.38, y + 0.12);
  cairo_close_path(cr);
}

// Walks 16 slots of pi/8 radians, even ones a tooth and odd ones a valley. Slot i is centred on i
// * pi/8, so slot 15 ends at the angle where slot 0 begins and closing the path joins them.
void gearPath(cairo_t* cr) {
  constexpr int kTeeth = 8;
  for (int i = 0; i < kTeeth * 2; ++i) {
    const double r = (i % 2 == 0) ? 0.44 : 0.33;
    const double a0 = (i - 0.5) * kPi / kTeeth, a1 = (i + 0.5) * kPi / kTeeth;
    // Teeth lose 0.12 rad at each end, so a tooth top spans about 0.15 of its 0.39 rad slot and
    // the flanks slope down to the valleys.
    const double inset = (i % 2 == 0) ? 0.12 : 0.0;
    if (i == 0) cairo_move_to(cr, r * std::cos(a0 + inset), r * std::sin(a0 + inset));
    cairo_line_to(cr, r * std::cos(a0 + inset), r * std::sin(a0 + inset));
    cairo_line_to(cr, r * std::cos(a1 - inset), r * std::sin(a1 - inset));
  }
  cairo_close_path(cr);
  // Without a new sub-path Cairo would join the rim to the start of the arc with a line.
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, 0, 0, 0.14, 0, -2 * kPi);
  cairo_close_path(cr);
}

// Ten points 36 degrees apart alternate between the two radii; starting at -pi/2 puts the first
// tip straight up.
void starPath(cairo_t* cr, double outer, double inner) {
  for (int i = 0; i < 10; ++i) {
    const double r = (i % 2 == 0) ? outer : inner;
    const double a = -kPi / 2 + i * kPi / 5;
    if (i == 0)
      cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
    else
      cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
  }
  cairo_close_path(cr);
}

// Leaves the origin moved, so the caller must wrap the call in save and restore. The star reaches
// from -0.47 to about -0.22, clear of the middle block, whose top is at -0.14.
void podiumStar(cairo_t* cr) {
  cairo_translate(cr, 0, -0.33);
  starPath(cr, 0.14, 0.06);
}

// Squares of 0.34 placed every 0.42 leave gaps of 0.08 and end at -0.38 + 0.42 + 0.34 = 0.38,
// which keeps the grid centred.
void gridPath(cairo_t* cr) {
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col)
      roundedRect(cr, -0.38 + col * 0.42, -0.38 + row * 0.42, 0.34, 0.34, 0.07);
}

void cartPath(cairo_t* cr) {
  // A car seen from the side: the garage.
  cairo_move_to(cr, -0.46, 0.12);
  cairo_line_to(cr, -0.44, -0.04);
  cairo_line_to(cr, -0.22, -0.08);
  cairo_line_to(cr, -0.08, -0.26);
  cairo_line_to(cr, 0.20, -0.26);
  cairo_line_to(cr, 0.32, -0.08);
  cairo_line_to(cr, 0.46, -0.04);
  cairo_line_to(cr, 0.46, 0.12);
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, -0.26, 0.14, 0.13, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0.26, 0.14, 0.13, 0, 2 * kPi);
}

void infoPath(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, -0.28, 0.09, 0, 2 * kPi);
  cairo_move_to(cr, -0.14, -0.12);
  cairo_line_to(cr, 0.08, -0.12);
  cairo_line_to(cr, 0.08, 0.28);
  cairo_line_to(cr, 0.16, 0.28);
  cairo_line_to(cr, 0.16, 0.40);
  cairo_line_to(cr, -0.16, 0.40);
  cairo_line_to(cr, -0.16, 0.28);
  cairo_line_to(cr, -0.07, 0.28);
  cairo_line_to(cr, -0.07, 0.0);
  cairo_line_to(cr, -0.14, 0.0);
  cairo_close_path(cr);
}

void sharePath(cairo_t* cr) {
  // A speech bubble with a heart: tell your friends.
  cairo_new_sub_path(cr);
  roundedRect(cr, -0.44, -0.36, 0.88, 0.60, 0.16);
  cairo_move_to(cr, -0.22, 0.20);
  cairo_line_to(cr, -0.28, 0.44);
  cairo_line_to(cr, 0.0, 0.22);
  cairo_close_path(cr);
}

void heartPath(cairo_t* cr) {
  cairo_move_to(cr, 0, 0.14);
  cairo_curve_to(cr, -0.30, -0.06, -0.18, -0.30, 0, -0.14);
  cairo_curve_to(cr, 0.18, -0.30, 0.30, -0.06, 0, 0.14);
  cairo_close_path(cr);
}

void returnPath(cairo_t* cr) {
  // A U-turn arrow pointing left.
  cairo_move_to(cr, -0.42, -0.12);
  cairo_line_to(cr, -0.10, -0.40);
  cairo_line_to(cr, -0.10, -0.24);
  cairo_line_to(cr, 0.10, -0.24);
  // This outer curve and the inner one below start and end 0.18 apart, matching the thickness of
  // both arms.
  cairo_curve_to(cr, 0.46, -0.24, 0.46, 0.36, 0.10, 0.36);
  cairo_line_to(cr, -0.20, 0.36);
  cairo_line_to(cr, -0.20, 0.18);
  cairo_line_to(cr, 0.10, 0.18);
  cairo_curve_to(cr, 0.24, 0.18, 0.24, -0.06, 0.10, -0.06);
  cairo_line_to(cr, -0.10, -0.06);
  cairo_line_to(cr, -0.10, 0.16);
  cairo_close_path(cr);
}

void boltPath(cairo_t* cr) {
  // A lightning bolt: engine power.
  cairo_move_to(cr, 0.10, -0.46);
  cairo_line_to(cr, -0.28, 0.06);
  cairo_line_to(cr, -0.02, 0.06);
  cairo_line_to(cr, -0.12, 0.46);
  cairo_line_to(cr, 0.30, -0.08);
  cairo_line_to(cr, 0.04, -0.08);
  cairo_close_path(cr);
}

void tyrePath(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 0.44, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, 0, 0, 0.22, 0, -2 * kPi);
}

void steerPath(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 0.44, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, 0, 0, 0.32, 0, -2 * kPi);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 0.10, 0, 2 * kPi);
  cairo_rectangle(cr, -0.34, -0.04, 0.68, 0.08);
  cairo_rectangle(cr, -0.04, 0.0, 0.08, 0.34);
}

}  // namespace

// `size` must be above zero, since it is both a scale and a divisor. Any path the caller had begun
// is lost: cairo_save does not keep the path.
void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, Rgb fill, Rgb outline) {
  if (icon == Icon::None) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, size, size);
  // Even-odd lets an inner circle cut a hole, as in the gear and the tyre, but areas covered twice
  // within one path are left open too.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_new_path(cr);
  bool extraStar = false, heart = false;
  switch (icon) {
    case Icon::ArrowUp:
      arrowPath(cr);
      break;
    case Icon::ArrowDown:
      // Cairo transforms points as they are added, so the turn has to come before the path.
      // Positive angles turn clockwise on screen: -pi/2 takes the up arrow to the left.
      cairo_rotate(cr, kPi);
      arrowPath(cr);
      break;
    case Icon::ArrowLeft:
      cairo_rotate(cr, -kPi / 2);
      arrowPath(cr);
      break;
    case Icon::ArrowRight:
      cairo_rotate(cr, kPi / 2);
      arrowPath(cr);
      break;
    case Icon::DoubleUp:
      chevronPath(cr, -0.20);
      chevronPath(cr, 0.16);
      break;
    case Icon::DoubleDown:
      cairo_rotate(cr, kPi);
      chevronPath(cr, -0.20);
      chevronPath(cr, 0.16);
      break;
    case Icon::Return:
      returnPath(cr);
      break;
    case Icon::Cart:
      cartPath(cr);
      break;
    case Icon::Gear:
      gearPath(cr);
      break;
    case Icon::Podium:
      // The three blocks share a base line at 0.40 (-0.14 + 0.54, 0.04 + 0.36, 0.14 + 0.26), and
      // gaps of 0.02 keep them from overlapping.
      cairo_rectangle(cr, -0.15, -0.14, 0.30, 0.54);
      cairo_rectangle(cr, -0.46, 0.04, 0.29, 0.36);
      cairo_rectangle(cr, 0.17, 0.14, 0.29, 0.26);
      extraStar = true;
      break;
    case Icon::Grid:
      gridPath(cr);
      break;
    case Icon::Star:
      starPath(cr, 0.46, 0.19);
      break;
    case Icon::Info:
      infoPath(cr);
      break;
    case Icon::Share:
      sharePath(cr);
      heart = true;
      break;
    case Icon::Bolt:
      boltPath(cr);
      break;
    case Icon::Tyre:
      tyrePath(cr);
      break;
    case Icon::Steer:
      steerPath(cr);
      break;
    case Icon::Pedal:
      roundedRect(cr, -0.26, -0.42, 0.52, 0.84, 0.12);
      break;
    case Icon::None:
      break;
  }
  // Dividing by `size` cancels the scale, so the outline is equally thick on icons of every size.
  // The stroke is twice `lw` because the fill then covers its inner half: at size 48 it is 0.1
  // wide, or 4.8 in the caller's units, of which 2.4 stay visible.
  const double lw = 2.4 / size;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, lw * 2);
  setColour(cr, outline);
  cairo_stroke_preserve(cr);
  setColour(cr, fill);
  cairo_fill(cr);
  // The fill above has emptied the path, so the star starts afresh and the blocks are not painted
  // again.
  if (extraStar) {
    cairo_save(cr);
    podiumStar(cr);
    setColour(cr, outline);
    cairo_set_line_width(cr, lw * 2);
    cairo_stroke_preserve(cr);
    setColour(cr, colours::kGold);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  if (heart) {
    cairo_save(cr);
    // The bubble runs from -0.36 to 0.24, so its middle is at -0.06.
    cairo_translate(cr, 0, -0.06);
    heartPath(cr);
    setColour(cr, hex(0xe0302a));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

}  // namespace dh::assets

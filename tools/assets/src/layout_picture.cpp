/*
 * Draws a miniature race screen and lays the controls of the chosen layout over it. Positions are
 * given for a screen 480 units wide and multiplied by k = sw / 480. The backdrop comes first and
 * leaves a clip set to the screen area, which then bounds the controls too; the save and restore
 * in drawLayoutPicture remove it at the end.
 */
#include "layout_picture.hpp"

#include <algorithm>

#include "car_body.hpp"
#include "icons.hpp"
#include "style.hpp"

namespace dh::assets {
namespace {

struct Pad {
  double x;  // centre on the race screen, content units
  Role role;
  Icon icon;
  const char* key;
};

// Where each layout puts brake, gas, steer left and steer right (buttons 80 x 150 at y 260).
constexpr Pad kRightHandSteering[4] = {{80, Role::Back, Icon::ArrowDown, "S"},
                                       {170, Role::Forward, Icon::ArrowUp, "W"},
                                       {310, Role::Primary, Icon::ArrowLeft, "A"},
                                       {400, Role::Primary, Icon::ArrowRight, "D"}};
// The pairs trade sides but are not mirrored: brake stays left of gas, and steer left stays left
// of steer right.
constexpr Pad kLeftHandSteering[4] = {{310, Role::Back, Icon::ArrowDown, "S"},
                                      {400, Role::Forward, Icon::ArrowUp, "W"},
                                      {80, Role::Primary, Icon::ArrowLeft, "A"},
                                      {170, Role::Primary, Icon::ArrowRight, "D"}};

void keyCap(cairo_t* cr, const char* key, double cx, double cy, double size) {
  cairo_new_path(cr);
  roundedRect(cr, cx - size / 2, cy - size / 2, size, size, size * 0.22);
  setColour(cr, colours::kCream);
  cairo_fill_preserve(cr);
  setColour(cr, colours::kInk);
  // The floor of 0.5 takes over for caps smaller than 6.25, where the border would otherwise fade
  // away.
  cairo_set_line_width(cr, std::max(0.5, size * 0.08));
  cairo_stroke(cr);
  const TextLook look{colours::kInk, colours::kInk, colours::kInk, 0, 0};
  drawText(cr, key, cx, cy, size * 0.72, look);
}

// Leaves its clip in force on return, so the caller must save the state before and restore it
// after.
void screenAndTrack(cairo_t* cr, double sx, double sy, double sw, double sh) {
  const double k = sw / 480.0;
  cairo_new_path(cr);
  // Both margins come from the width, so the black frame is equally thick all round: 12 units on a
  // screen 480 wide. It has to be painted before the clip, which would cut it off.
  roundedRect(cr, sx - sw * 0.025, sy - sw * 0.025, sw * 1.05, sh + sw * 0.05, sw * 0.043);
  setColour(cr, hex(0x0a0a0a));
  cairo_fill(cr);
  cairo_rectangle(cr, sx, sy, sw, sh);
  cairo_clip(cr);
  // cairo_clip consumes the path, so the rectangle is needed again for the grass.
  cairo_rectangle(cr, sx, sy, sw, sh);
  setColour(cr, hex(0x3d5a2a));
  cairo_fill(cr);
  // The track under the car.
  cairo_new_path(cr);
  cairo_arc(cr, sx + sw * 0.5, sy + sh * 0.55, sh * 0.62, 0, 2 * kPi);
  // Running the inner circle backwards leaves the middle open under Cairo's default winding rule.
  // The line joining the two circles is retraced when the fill closes the path, so it adds no
  // area.
  cairo_arc_negative(cr, sx + sw * 0.5, sy + sh * 0.55, sh * 0.32, 2 * kPi, 0);
  setColour(cr, hex(0x8a5a32));
  cairo_fill(cr);
  // The player's car on the top straight, heading left as on the grid.
  cairo_save(cr);
  cairo_translate(cr, sx + sw * 0.5, sy + sh * 0.24);
  cairo_scale(cr, sw / 1470, sw / 1470);
  cairo_rotate(cr, -kPi / 2);
  drawTopDownCar(cr, 4, 1, {0, 0, 0, 90});
  cairo_restore(cr);
  // Heads-up bar.
  cairo_rectangle(cr, sx, sy, sw, 40 * k);
  setColour(cr, {0, 0, 0}, 0.5);
  cairo_fill(cr);
}

}  // namespace

// Layout 1 splits the screen into two steering halves, 2 puts the steering on the right, and any
// other value puts it on the left. `sh` should be two thirds of `sw`, because the pads are placed
// by `k` alone.
void drawLayoutPicture(cairo_t* cr, double sx, double sy, double sw, double sh, int layout, bool keys) {
  const double k = sw / 480.0;
  cairo_save(cr);
  screenAndTrack(cr, sx, sy, sw, sh);
  const TextLook label{colours::kCream, colours::kCream, colours::kInk, 0.9, 0};
  if (layout == 1) {
    for (int side = 0; side < 2; ++side) {
      const double x0 = sx + side * sw / 2;
      // Leaves 6 units at the sides and bottom and 10 below the heads-up bar: the left zone spans
      // 6 to 234, the right one 246 to 474.
      cairo_rectangle(cr, x0 + 6 * k, sy + 50 * k, sw / 2 - 12 * k, sh - 56 * k);
      setColour(cr, side == 0 ? hex(0x2a7fd4) : hex(0xf26b0f), 0.35);
      cairo_fill_preserve(cr);
      setColour(cr, {1, 1, 1}, 0.7);
      cairo_set_line_width(cr, std::max(0.5, 3 * k));
      cairo_stroke(cr);
      const double cx = x0 + sw / 4;
      drawIcon(cr, side == 0 ? Icon::ArrowLeft : Icon::ArrowRight, cx, sy + sh * 0.62, 77 * k,
               colours::kCream, colours::kInk);
      if (keys)
        keyCap(cr, side == 0 ? "A" : "D", cx, sy + sh * 0.86, 48 * k);
      else
        drawText(cr, "TOUCH", cx, sy + sh * 0.86, 24 * k, label);
    }
  } else {
    for (const Pad& p : layout == 2 ? kRightHandSteering : kLeftHandSteering) {
      const RoleColours rc = roleColours(p.role);
      // On a 320-unit-high screen a pad runs from 185 to 335, so the clip trims its last 15 units;
      // the key cap ends near 303 and stays whole.
      const double bw = 80 * k, bh = 150 * k, bx = sx + p.x * k - bw / 2, by = sy + 260 * k - bh / 2;
      cairo_new_path(cr);
      roundedRect(cr, bx, by, bw, bh, 12 * k);
      fillVertical(cr, rc.top, rc.bottom, by, by + bh, 0.9);
      setColour(cr, rc.edge);
      cairo_set_line_width(cr, std::max(0.5, 3 * k));
      cairo_stroke(cr);
      drawIcon(cr, p.icon, bx + bw / 2, by + bh * 0.3, bw * 0.7, colours::kCream, rc.edge);
      if (keys) keyCap(cr, p.key, bx + bw / 2, by + bh * 0.62, bw * 0.62);
    }
  }
  cairo_restore(cr);
}

}  // namespace dh::assets

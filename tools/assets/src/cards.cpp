// Pictures of explanation: a heading and a few lines on a dark card, and the loading screens'
// picture of the race controls.
#include <algorithm>
#include <string>
#include <vector>

#include "car_body.hpp"
#include "draw.hpp"
#include "icons.hpp"
#include "layout_picture.hpp"
#include "style.hpp"

namespace dh::assets {
namespace {

// Splits at each newline and keeps empty pieces, so "A\n\nB" gives three entries and an empty text
// gives one. The result is never empty, and drawTextCard relies on that when it reads text[0] and
// subtracts 1 from the size.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const auto nl = text.find('\n', start);
    out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

// The face stops short of the picture's right and lower edges to leave room for the shadow. The
// stroke at the end needs the path that fillVertical leaves in place.
void card(cairo_t* cr, double w, double h, Rgb edge) {
  softShadow(cr, 3, 4, w - 6, h - 7, 9, 2.5, 0.5);
  cairo_new_path(cr);
  roundedRect(cr, 2, 2, w - 4, h - 5, 9);
  fillVertical(cr, hex(0x3a2c1e), hex(0x1c140c), 2, h - 3, 0.92);
  setColour(cr, edge);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

Rgb edgeFor(Role role) {
  switch (role) {
    case Role::Back:
      return hex(0xe2503a);
    case Role::Gold:
      return hex(0xffc21a);
    default:
      return colours::kPanelEdge;
  }
}

}  // namespace

// Cards under 80 pixels high hold the heading and one more line side by side with the icon;
// further caption lines are not drawn there. Taller cards spread all lines after the first evenly
// over the space below the icon.
void drawTextCard(cairo_t* cr, const ImageFile& f) {
  const double w = f.width, h = f.height;
  const Rgb edge = edgeFor(f.role);
  card(cr, w, h, edge);
  const std::vector<std::string> text = lines(f.caption);
  const bool shortCard = h < 80;

  // Icon in a disc at the left; on a short card it sits at the left end of both lines.
  const double iconR = shortCard ? h * 0.32 : std::min(22.0, h * 0.16);
  // The icon radius is 32% of the height on a short card, and 16% but at most 22 on a tall one.
  // The text positions below derive from it, even when there is no icon.
  const double ix = 10 + iconR, iy = shortCard ? h / 2 - 1 : 12 + iconR;
  if (f.icon != Icon::None) {
    cairo_new_path(cr);
    cairo_arc(cr, ix, iy, iconR, 0, 2 * kPi);
    // A card without a role still needs disc colours and borrows the Primary ones, while its
    // border stays the panel edge from edgeFor.
    const RoleColours rc = roleColours(f.role == Role::None ? Role::Primary : f.role);
    fillVertical(cr, rc.top, rc.bottom, iy - iconR, iy + iconR);
    setColour(cr, rc.edge);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    drawIcon(cr, f.icon, ix, iy, iconR * 1.3, colours::kCream, rc.edge);
  }
  const TextLook heading{hex(0xfff6c8), hex(0xffb020), colours::kInk, 1.2, 1.0};
  const TextLook body{colours::kCream, colours::kCream, colours::kInk, 0, 0, false};
  if (shortCard) {
    const double left = f.icon != Icon::None ? ix + iconR + 8 : 12;
    const double maxW = w - left - 10;
    drawText(cr, text[0], left, h * 0.32, fitFontSize(cr, text[0], maxW, h * 0.24, 16), heading, Align::Left);
    if (text.size() > 1)
      drawText(cr, text[1], left, h * 0.68, fitFontSize(cr, text[1], maxW, h * 0.18, 11, false), body,
               Align::Left);
    return;
  }
  // Heading beside the icon, body lines centred under it.
  const double headLeft = f.icon != Icon::None ? ix + iconR + 8 : 14;
  drawText(cr, text[0], headLeft, iy, fitFontSize(cr, text[0], w - headLeft - 12, iconR * 0.9, 18), heading,
           Align::Left);
  const std::size_t bodyLines = text.size() - 1;
  // A card with only a heading ends here, which also keeps the division by bodyLines below from
  // dividing by zero.
  if (bodyLines == 0) return;
  const double top = iy + iconR + 6, bottom = h - 10;
  const double step = (bottom - top) / bodyLines;
  // At height 120 the body runs from 56.4 to 110, so two lines get a step of 26.8 and centres at
  // 69.8 and 96.6; the cap of 12.5 applies because 78% of the step is larger.
  double size = std::min(12.5, step * 0.78);
  for (std::size_t i = 1; i < text.size(); ++i)
    size = std::min(size, fitFontSize(cr, text[i], w - 28, step * 0.62, 13, false));
  // A second pass, because the size is known only after every line has been measured: the line
  // needing the smallest type sets it for all.
  for (std::size_t i = 1; i < text.size(); ++i)
    drawText(cr, text[i], w / 2, top + step * (i - 0.5), size, body);
}

void drawControlsPicture(cairo_t* cr, const ImageFile& f) {
  const double w = f.width, h = f.height;
  // The caption carries the layout number as text and is not drawn; anything other than "2" or "3"
  // counts as layout 1.
  const int layout = f.caption == "3" ? 3 : f.caption == "2" ? 2 : 1;
  const bool touchHalves = layout == 1;
  card(cr, w, h, colours::kPanelEdge);
  drawText(cr, "LOADING RACE...", w / 2, 16, 14, {hex(0xfff6c8), hex(0xffb020), colours::kInk, 1.3, 1.0});

  // A small picture of the phone screen, 480 x 320 scaled down, with the controls on it.
  const double sx = 12, sy = 32, sw = 162, sh = 108;
  // 162 x 108 keeps the 3:2 shape of the 480 x 320 screen.
  drawLayoutPicture(cr, sx, sy, sw, sh, layout, false);

  // How to drive, beside the picture.
  const double tx = sx + sw + 12 + (w - sx - sw - 12) / 2 - 6;
  const TextLook head{colours::kGold, hex(0xffd970), colours::kInk, 0, 0};
  const TextLook body{colours::kCream, colours::kCream, colours::kInk, 0, 0, false};
  if (touchHalves) {
    drawText(cr, "STEER", tx, 48, 12, head);
    drawText(cr, "Touch the left or", tx, 64, 9, body);
    drawText(cr, "right half of", tx, 76, 9, body);
    drawText(cr, "the screen", tx, 88, 9, body);
    drawText(cr, "THROTTLE", tx, 108, 12, head);
    drawText(cr, "Always on", tx, 124, 9, body);
  } else {
    // layout 2 has the pedals under the left hand, layout 3 the steering
    const bool pedalsLeft = layout == 2;
    drawText(cr, "LEFT HAND", tx, 48, 12, head);
    drawText(cr, pedalsLeft ? "Brake and gas" : "Steer left", tx, 64, 9, body);
    if (!pedalsLeft) drawText(cr, "and right", tx, 76, 9, body);
    drawText(cr, "RIGHT HAND", tx, 90, 12, head);
    drawText(cr, pedalsLeft ? "Steer left" : "Brake and gas", tx, 106, 9, body);
    // The steering text takes two rows and the pedal text one, so the extra row goes under
    // whichever hand steers.
    if (pedalsLeft) drawText(cr, "and right", tx, 118, 9, body);
  }
}

}  // namespace dh::assets

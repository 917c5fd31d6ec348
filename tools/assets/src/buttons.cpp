// Buttons: one rounded, glossy shape in the colour of the button's role, with its caption or
// icon in cream letters outlined in the role's dark edge colour.
#include <algorithm>
#include <string>

#include "draw.hpp"
#include "icons.hpp"
#include "layout_picture.hpp"
#include "style.hpp"

namespace dh::assets {
namespace {

struct Body {
  double x, y, w, h, r;
};

// The body of a button inside a picture of w x h, leaving room for the shadow.
Body bodyFor(double w, double h, double radiusShare) {
  const double m = std::max(2.0, h * 0.05);
  Body b{m, m * 0.6, w - 2 * m, h - 2 * m - 1, 0};
  b.r = std::min(b.w, b.h) * radiusShare;
  return b;
}

void drawBody(cairo_t* cr, const Body& b, const RoleColours& c) {
  softShadow(cr, b.x + 1, b.y + 2.5, b.w - 2, b.h - 1, b.r, 2.0, 0.45);

  // Dark rim, then the coloured face inset by the rim.
  cairo_new_path(cr);
  roundedRect(cr, b.x, b.y, b.w, b.h, b.r);
  setColour(cr, c.edge);
  cairo_fill(cr);

  const double rim = std::max(1.5, b.h * 0.045);
  cairo_new_path(cr);
  roundedRect(cr, b.x + rim, b.y + rim, b.w - 2 * rim, b.h - 2 * rim, b.r - rim);
  fillVertical(cr, c.top, c.bottom, b.y + rim, b.y + b.h - rim);
  cairo_new_path(cr);

  // Gloss over the upper half.
  cairo_save(cr);
  roundedRect(cr, b.x + rim, b.y + rim, b.w - 2 * rim, b.h - 2 * rim, b.r - rim);
  cairo_clip(cr);
  cairo_new_path(cr);
  const double gy = b.y + rim + 1;
  const double gh = (b.h - 2 * rim) * 0.46;
  roundedRect(cr, b.x + rim + 2, gy, b.w - 2 * rim - 4, gh, std::max(0.0, b.r - rim - 1));
  cairo_pattern_t* p = cairo_pattern_create_linear(0, gy, 0, gy + gh);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.05);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // A darker band along the bottom edge gives the face some depth.
  cairo_rectangle(cr, b.x, b.y + b.h - rim - b.h * 0.12, b.w, b.h * 0.12);
  setColour(cr, c.edge, 0.25);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

void drawButton(cairo_t* cr, const ImageFile& f) {
  const RoleColours c = roleColours(f.role);
  const Body b = bodyFor(f.width, f.height, 0.32);
  drawBody(cr, b, c);

  const TextLook look{c.text, mix(c.text, c.top, 0.35), c.edge, std::max(1.2, f.height * 0.035), 1.2};
  const double padX = b.r * 0.6 + 6;
  double textLeft = b.x + padX, textRight = b.x + b.w - padX;
  if (f.icon != Icon::None) {
    const double s = b.h * 0.62;
    const bool left = f.icon == Icon::ArrowLeft;
    const double ix = left ? b.x + padX + s / 2 - 3 : b.x + b.w - padX - s / 2 + 3;
    drawIcon(cr, f.icon, ix, b.y + b.h / 2, s, c.text, c.edge);
    if (left)
      textLeft += s;
    else
      textRight -= s;
  }
  const double cx = (textLeft + textRight) / 2, maxW = textRight - textLeft;
  const double cy = b.y + b.h / 2 - 0.5;

  const std::string caption = f.caption;
  const auto bar = caption.find('|');
  if (bar == std::string::npos) {
    // One size for every caption that fits it, so buttons side by side match.
    const double size = fitFontSize(cr, caption, maxW, b.h * 0.36, b.h * 0.33);
    drawText(cr, caption, cx, cy, size, look);
  } else {
    const std::string small = caption.substr(0, bar), big = caption.substr(bar + 1);
    const double smallSize = fitFontSize(cr, small, maxW, b.h * 0.16, b.h * 0.2);
    const double bigSize = fitFontSize(cr, big, maxW, b.h * 0.32, b.h * 0.4);
    TextLook smallLook = look;
    smallLook.top = smallLook.bottom = mix(c.text, c.top, 0.2);
    smallLook.outlineWidth = look.outlineWidth * 0.7;
    smallLook.shadow = 0;
    drawText(cr, small, cx, b.y + b.h * 0.28, smallSize, smallLook);
    drawText(cr, big, cx, b.y + b.h * 0.62, bigSize, look);
  }
}

// The settings panel's Controls button: the layout's picture at the left, its name at the
// right. The caption is the layout's number, with "k" for the desktop's picture, whose
// controls carry their keys and whose words say which keys drive.
void drawControlsButton(cairo_t* cr, const ImageFile& f) {
  const RoleColours c = roleColours(f.role);
  const Body b = bodyFor(f.width, f.height, 0.32);
  drawBody(cr, b, c);
  const std::string caption = f.caption;
  const int layout = caption[0] - '0';
  const bool keys = caption.find('k') != std::string::npos;
  const double ph = b.h * 0.66, pw = ph * 1.5;
  const double px = b.x + b.r * 0.45 + 3, py = b.y + (b.h - ph) / 2 - 0.5;
  drawLayoutPicture(cr, px, py, pw, ph, layout, keys);

  const TextLook look{c.text, mix(c.text, c.top, 0.35), c.edge, std::max(1.2, f.height * 0.035), 1.2};
  TextLook smallLook = look;
  smallLook.top = smallLook.bottom = mix(c.text, c.top, 0.2);
  smallLook.outlineWidth = look.outlineWidth * 0.7;
  smallLook.shadow = 0;
  const double left = px + pw + 5, right = b.x + b.w - b.r * 0.5 - 2;
  const double cx = (left + right) / 2, maxW = right - left;
  static constexpr const char* kNames[3] = {"HALVES", "STEER RIGHT", "STEER LEFT"};
  const std::string name = kNames[std::clamp(layout, 1, 3) - 1];
  if (!keys) {
    drawText(cr, "CONTROLS", cx, b.y + b.h * 0.28, fitFontSize(cr, "CONTROLS", maxW, b.h * 0.16, b.h * 0.2),
             smallLook);
    drawText(cr, name, cx, b.y + b.h * 0.62, fitFontSize(cr, name, maxW, b.h * 0.3, b.h * 0.34), look);
    return;
  }
  // the key map: arrows or the letters shown on the picture, P pauses
  const std::string lines[3] = {name, layout == 1 ? "ARROWS OR A D" : "ARROWS OR WASD",
                                layout == 1 ? "GAS ALWAYS ON, P PAUSE" : "SPACE BRAKE, P PAUSE"};
  const double sizes[3] = {fitFontSize(cr, lines[0], maxW, b.h * 0.24, b.h * 0.26),
                           fitFontSize(cr, lines[1], maxW, b.h * 0.15, b.h * 0.17),
                           fitFontSize(cr, lines[2], maxW, b.h * 0.15, b.h * 0.17)};
  drawText(cr, lines[0], cx, b.y + b.h * 0.27, sizes[0], look);
  drawText(cr, lines[1], cx, b.y + b.h * 0.56, sizes[1], smallLook);
  drawText(cr, lines[2], cx, b.y + b.h * 0.78, sizes[2], smallLook);
}

void drawIconButton(cairo_t* cr, const ImageFile& f) {
  const RoleColours c = roleColours(f.role);
  const Body b = bodyFor(f.width, f.height, 0.26);
  drawBody(cr, b, c);
  drawIcon(cr, f.icon, b.x + b.w / 2, b.y + b.h / 2, b.h * 0.66, c.text, c.edge);
}

void drawPedalButton(cairo_t* cr, const ImageFile& f) {
  const RoleColours c = roleColours(f.role);
  const Body b = bodyFor(f.width, f.height, 0.22);
  drawBody(cr, b, c);
  // Ridges like a pedal's rubber pad.
  cairo_save(cr);
  for (int i = 0; i < 5; ++i) {
    const double y = b.y + b.h * 0.62 + i * 8;
    cairo_new_path(cr);
    roundedRect(cr, b.x + 12, y, b.w - 24, 3.5, 1.7);
    setColour(cr, c.edge, 0.35);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  drawIcon(cr, f.icon, b.x + b.w / 2, b.y + b.h * 0.30, b.w * 0.66, c.text, c.edge);
  const TextLook look{c.text, c.text, c.edge, 1.6, 1.0};
  const std::string caption = f.caption;
  const double size = fitFontSize(cr, caption, b.w - 12, 12, 15);
  drawText(cr, caption, b.x + b.w / 2, b.y + b.h * 0.54, size, look);
}

}  // namespace dh::assets

// Panels that screens put text and pictures on, the tiles behind car pictures, the coin bar,
// the upgrade rows and the ratings label.
#include <string>

#include "draw.hpp"
#include "icons.hpp"
#include "style.hpp"

namespace dh::assets {
namespace {

struct PanelColours {
  Rgb top, bottom, edge;
  double alpha;
};

// The result list panel is a lighter tan, so that both black and yellow text read on it; the
// other panels are dark for white text.
PanelColours panelColours(const ImageFile& f) {
  if (f.path == "images/resultbg.png") return {hex(0x9c7850), hex(0x7c5a36), hex(0xf0c870), 0.92};
  return {hex(0x3a2c1e), hex(0x1c140c), colours::kPanelEdge, 0.88};
}

void framedPanel(cairo_t* cr, double x, double y, double w, double h, double r, const PanelColours& c) {
  softShadow(cr, x + 1, y + 2, w - 2, h - 2, r, 2.5, 0.5);
  cairo_new_path(cr);
  roundedRect(cr, x, y, w, h, r);
  fillVertical(cr, c.top, c.bottom, y, y + h, c.alpha);
  setColour(cr, c.edge);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_new_path(cr);
  roundedRect(cr, x + 3.5, y + 3.5, w - 7, h - 7, r - 2.5);
  setColour(cr, {1, 1, 1}, 0.12);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

}  // namespace

void drawPanel(cairo_t* cr, const ImageFile& f) {
  const double m = 3;
  framedPanel(cr, m, m, f.width - 2 * m, f.height - 2 * m - 1, 10, panelColours(f));
}

void drawTile(cairo_t* cr, const ImageFile& f) {
  const double w = f.width, h = f.height;
  const bool highlight = f.role == Role::Gold;
  cairo_new_path(cr);
  roundedRect(cr, 1, 1, w - 2, h - 2, 5);
  if (highlight)
    fillVertical(cr, hex(0xffe27a), hex(0xd99a10), 1, h - 1);
  else
    fillVertical(cr, hex(0xe6e0d4), hex(0xa8a090), 1, h - 1);
  setColour(cr, highlight ? hex(0x5a3300) : hex(0x3a342a));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_new_path(cr);
  roundedRect(cr, 3.5, 3.5, w - 7, h - 7, 3.5);
  setColour(cr, {1, 1, 1}, 0.45);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void drawMoneyBar(cairo_t* cr, const ImageFile& f) {
  const double w = f.width, h = f.height, r = h / 2 - 1;
  // Rounded on the left only: the right end runs off the screen.
  cairo_new_path(cr);
  cairo_move_to(cr, 1 + r, 1);
  cairo_line_to(cr, w, 1);
  cairo_line_to(cr, w, h - 1);
  cairo_line_to(cr, 1 + r, h - 1);
  cairo_arc(cr, 1 + r, h / 2, r, kPi / 2, 3 * kPi / 2);
  cairo_close_path(cr);
  fillVertical(cr, hex(0x2a2016), hex(0x0c0804), 1, h - 1);
  setColour(cr, colours::kPanelEdge);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void drawUpgradeRow(cairo_t* cr, const ImageFile& f) {
  const double w = f.width, h = f.height;
  framedPanel(cr, 2, 2, w - 4, h - 5, 10, {hex(0x3a2c1e), hex(0x1c140c), colours::kPanelEdge, 0.92});
  // Icon disc.
  const double ix = 31, iy = h / 2 - 1, ir = 21;
  cairo_new_path(cr);
  cairo_arc(cr, ix, iy, ir, 0, 2 * kPi);
  fillVertical(cr, hex(0xffa040), hex(0xc8460a), iy - ir, iy + ir);
  setColour(cr, hex(0x4d1a02));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  drawIcon(cr, f.icon, ix, iy, ir * 1.35, colours::kCream, hex(0x4d1a02));

  const std::string caption = f.caption;
  const auto bar = caption.find('|');
  const std::string title = caption.substr(0, bar), detail = caption.substr(bar + 1);
  // Text stays left of the buy button, which the screens put over the right end.
  const double x = 60, maxW = w - 80 - x;
  drawText(cr, title, x, 17, fitFontSize(cr, title, maxW, 10, 13),
           {colours::kGold, hex(0xffd970), colours::kInk, 0, 0}, Align::Left);
  drawText(cr, detail, x, 33, fitFontSize(cr, detail, maxW, 7, 9.5),
           {colours::kCream, colours::kCream, colours::kInk, 0, 0}, Align::Left);
  // Price with a small coin.
  const double cy = 48;
  cairo_new_path(cr);
  cairo_arc(cr, x + 5, cy, 5, 0, 2 * kPi);
  fillVertical(cr, hex(0xffe066), hex(0xd98a00), cy - 5, cy + 5);
  setColour(cr, hex(0x5a3300));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  drawText(cr, "5,000", x + 14, cy, 11, {hex(0xfff6b0), hex(0xffc21a), colours::kInk, 0, 0}, Align::Left);
}

void drawRatingsLabel(cairo_t* cr, const ImageFile& f) {
  const double w = f.width;
  const TextLook look{colours::kCream, hex(0xffd9a0), colours::kInk, 1.4, 1.0};
  drawText(cr, "SPEED", w / 2, 16, fitFontSize(cr, "SPEED", w - 8, 11, 13), look);
  drawText(cr, "HANDLING", w / 2, 60, fitFontSize(cr, "HANDLING", w - 8, 11, 13), look);
}

}  // namespace dh::assets

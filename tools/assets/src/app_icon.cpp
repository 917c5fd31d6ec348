#include "app_icon.hpp"

#include <cairo.h>

#include <cstdio>
#include <string>

#include "style.hpp"

namespace dh::assets {
namespace {

constexpr int kIconSizes[] = {192, 512};

// Drawn on a 100 x 100 square.
void drawAppIcon(cairo_t* cr) {
  using namespace colours;
  cairo_rectangle(cr, 0, 0, 100, 100);
  fillVertical(cr, hex(0x3a5a22), hex(0x24401a), 0, 100);  // the infield grass
  cairo_new_path(cr);
  // The oval: a wide dirt ring with a darker racing groove.
  cairo_save(cr);
  cairo_translate(cr, 50, 52);
  cairo_scale(cr, 1.0, 0.72);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 30, 0, 2 * kPi);
  setColour(cr, kDirt);
  cairo_set_line_width(cr, 13);
  cairo_stroke_preserve(cr);
  setColour(cr, kDirtDark, 0.55);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_restore(cr);
  // A car in the right-hand bend, tail out.
  cairo_save(cr);
  cairo_translate(cr, 80, 50);
  // A negative angle turns counterclockwise here, so the nose points up and left into the bend
  // while the tail swings out to the right.
  cairo_rotate(cr, -0.35);
  roundedRect(cr, -5, -9, 10, 18, 3);
  setColour(cr, kOrange);
  cairo_fill_preserve(cr);
  setColour(cr, kInk);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  roundedRect(cr, -3.5, -4, 7, 6, 1.5);
  setColour(cr, kInk, 0.8);
  cairo_fill(cr);
  cairo_restore(cr);
  // Dirt thrown up behind it.
  for (int i = 0; i < 5; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, 82 + i * 1.6, 62 + i * 2.2, 1.6 - i * 0.2, 0, 2 * kPi);
    setColour(cr, lighter(kDirt, 0.25), 0.8 - i * 0.12);
    cairo_fill(cr);
  }
  TextLook look;
  look.top = kGold;
  look.bottom = kOrange;
  look.outlineWidth = 2.2;
  look.shadow = 1.5;
  drawText(cr, "D", 50, 52, 30, look);
}

// The two shapes a phone asks for: "any" is shown as drawn (a rounded square, the corners
// clear), "maskable" is cut by the phone to its own shape (a circle, a squircle), so it fills
// the whole square and keeps the picture inside the middle circle of 80 % that every cut keeps.
struct IconShape {
  const char* prefix;
  bool maskable;
};
constexpr IconShape kIconShapes[] = {{"icon-", false}, {"icon-maskable-", true}};

void drawShapedIcon(cairo_t* cr, bool maskable) {
  if (maskable) {
    cairo_rectangle(cr, 0, 0, 100, 100);
    fillVertical(cr, hex(0x3a5a22), hex(0x24401a), 0, 100);
    cairo_translate(cr, 50, 50);
    cairo_scale(cr, 0.8, 0.8);
    cairo_translate(cr, -50, -50);
  } else {
    roundedRect(cr, 0, 0, 100, 100, 18);
    cairo_clip(cr);
  }
  drawAppIcon(cr);
}

bool writeIcon(const std::filesystem::path& out, int size, bool maskable) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, size / 100.0, size / 100.0);
  drawShapedIcon(cr, maskable);
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(surface, out.c_str()) == CAIRO_STATUS_SUCCESS;
  if (!ok) std::fprintf(stderr, "durnholt-assets: cannot write %s\n", out.c_str());
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace

bool writeAppIcons(const std::filesystem::path& root) {
  std::error_code ec;
  std::filesystem::create_directories(root / "app-icons", ec);
  bool ok = !ec;
  for (const IconShape& shape : kIconShapes) {
    for (int size : kIconSizes) {
      const std::string name = shape.prefix + std::to_string(size) + ".png";
      ok = writeIcon(root / "app-icons" / name, size, shape.maskable) && ok;
    }
  }
  return ok;
}

}  // namespace dh::assets

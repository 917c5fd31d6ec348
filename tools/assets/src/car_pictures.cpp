// Pictures made of the top-down cars: the race sprite sheets and the class badge.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "car_body.hpp"
#include "draw.hpp"

namespace dh::assets {
namespace {

// Frame 1 drives straight; 2 to 4 turn in to the left; 5 to 7 slide through a left turn with
// the tail stepping out, the front wheels on opposite lock and dirt flying off the rear tyres.
constexpr std::array<CarPose, kSheetFrames> kFrames{{
    {0, 0, 0},
    {-2, -10, 0},
    {-4, -18, 0},
    {-6, -24, 0.15},
    {-6, 6, 0.35},
    {-10, 14, 0.65},
    {-14, 22, 1.0},
}};

// Shrinks a car whose slid frames would not fit a 150 x 210 frame.
double frameScale(int carClass) {
  const CarSize s = carSize(carClass);
  const double a = 14 * kPi / 180;
  const double w = s.width * std::cos(a) + s.length * std::sin(a);
  const double h = s.length * std::cos(a) + s.width * std::sin(a);
  return std::min({1.0, (kFrameWidth - 4) / w, (kFrameHeight - 4) / h});
}

}  // namespace

void drawCarSheet(cairo_t* cr, const ImageFile& f) {
  const double scale = frameScale(f.carClass);
  for (int i = 0; i < kSheetFrames; ++i) {
    cairo_save(cr);
    cairo_rectangle(cr, i * kFrameWidth, 0, kFrameWidth, kFrameHeight);
    cairo_clip(cr);
    cairo_translate(cr, i * kFrameWidth + kFrameWidth / 2.0, kFrameHeight / 2.0);
    cairo_scale(cr, scale, scale);
    drawTopDownCar(cr, f.carClass, f.index, kFrames[static_cast<std::size_t>(i)]);
    cairo_restore(cr);
  }
}

void drawClassBadge(cairo_t* cr, const ImageFile& f) {
  const double w = f.width, h = f.height, r = std::min(w, h) / 2 - 2;
  cairo_new_path(cr);
  cairo_arc(cr, w / 2, h / 2, r, 0, 2 * kPi);
  fillVertical(cr, hex(0x3a2a1a), hex(0x140d07), h / 2 - r, h / 2 + r);
  setColour(cr, colours::kPanelEdge);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_arc(cr, w / 2, h / 2, r - 2, 0, 2 * kPi);
  cairo_clip(cr);
  cairo_translate(cr, w / 2, h * 0.42);
  cairo_scale(cr, 0.36, 0.36);
  cairo_rotate(cr, kPi / 4);
  drawTopDownCar(cr, 4, 1, {-8, 12, 0.8, -45});
  cairo_restore(cr);
  // Ribbon with the class name.
  const double ry = h * 0.68, rh = h * 0.2;
  cairo_new_path(cr);
  cairo_move_to(cr, 2, ry);
  cairo_line_to(cr, w - 2, ry);
  cairo_line_to(cr, w - 8, ry + rh / 2);
  cairo_line_to(cr, w - 2, ry + rh);
  cairo_line_to(cr, 2, ry + rh);
  cairo_line_to(cr, 8, ry + rh / 2);
  cairo_close_path(cr);
  fillVertical(cr, hex(0xff8a2a), hex(0xb53a06), ry, ry + rh);
  setColour(cr, colours::kInk);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  const std::string text = f.caption;
  const double size = fitFontSize(cr, text, w - 22, rh * 0.6, 14);
  drawText(cr, text, w / 2, ry + rh / 2, size, {colours::kCream, colours::kCream, colours::kInk, 0.8, 0});
}

}  // namespace dh::assets

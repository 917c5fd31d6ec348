// The shared look of every picture: the palette, the font, and the shapes and text treatments
// that buttons, titles and panels are built from.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <numbers>
#include <string_view>

#include "manifest.hpp"
#include "rng.hpp"

namespace dh::assets {

inline constexpr double kPi = std::numbers::pi;

struct Rgb {
  double r, g, b;
};

constexpr Rgb hex(std::uint32_t v) {
  return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
inline Rgb lighter(Rgb c, double t) {
  return mix(c, {1, 1, 1}, t);
}
inline Rgb darker(Rgb c, double t) {
  return mix(c, {0, 0, 0}, t);
}

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);

// Fixed colours of the game.
namespace colours {
inline constexpr Rgb kInk = hex(0x1b1209);   // outlines and shadows
inline constexpr Rgb kDirt = hex(0x8a5a32);  // track surface
inline constexpr Rgb kDirtDark = hex(0x4a2f1a);
inline constexpr Rgb kCream = hex(0xfff4dc);  // light text
inline constexpr Rgb kGold = hex(0xffc21a);
inline constexpr Rgb kOrange = hex(0xf26b0f);
inline constexpr Rgb kPanel = hex(0x2a2218);  // dark panel fill
inline constexpr Rgb kPanelEdge = hex(0xd9a441);
}  // namespace colours

// Colours of a button or banner by its role.
struct RoleColours {
  Rgb top, bottom, edge, text;
};
RoleColours roleColours(Role role);

// A path of a rectangle with rounded corners.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// Fills the current path with a vertical gradient from `top` to `bottom` between y0 and y1.
void fillVertical(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1, double alpha = 1.0);

// Selects the game's font: DejaVu Sans Bold (or Book when `bold` is false).
void useFont(cairo_t* cr, double size, bool bold = true);

// The largest font size, up to `maxSize`, at which `text` fits into maxW x maxH.
double fitFontSize(cairo_t* cr, std::string_view text, double maxW, double maxH, double maxSize,
                   bool bold = true);

enum class Align { Left, Centre, Right };

struct TextLook {
  Rgb top{1, 1, 1};     // fill at the top of the letters
  Rgb bottom{1, 1, 1};  // fill at the baseline
  Rgb outline = colours::kInk;
  double outlineWidth = 0;  // 0: no outline
  double shadow = 0;        // offset of a soft drop shadow, 0: none
  bool bold = true;
};

// Draws one line of text with its cap height centred on y, anchored at x.
void drawText(cairo_t* cr, std::string_view text, double x, double y, double size, const TextLook& look,
              Align align = Align::Centre);

// Width of `text` at the current font.
double textWidth(cairo_t* cr, std::string_view text);

// A soft shadow of a rounded rectangle, drawn as a few widening transparent layers.
void softShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread, double alpha);

}  // namespace dh::assets

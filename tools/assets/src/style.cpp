/*
 * Supplies the colours, shapes and lettering that pictures are drawn with, on a cairo context
 * passed in by the caller. Shape helpers build or fill the context's current path, while text is
 * first measured, then sized, then painted in layers from shadow to outline to gradient fill. The
 * font is state on the context, so a measurement holds for whichever font was selected last.
 */
#include "style.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace dh::assets {

// Linear blend per channel: t = 0 gives a and t = 1 gives b. With t = 0.25, a channel of 0.4 moves
// to 0.55 towards white. t isn't clamped.
Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void setColour(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

RoleColours roleColours(Role role) {
  switch (role) {
    case Role::Forward:
      return {hex(0x7be24a), hex(0x238a1c), hex(0x0f3d0b), colours::kCream};
    case Role::Back:
      return {hex(0xf0604a), hex(0x9c1c12), hex(0x420a05), colours::kCream};
    case Role::Toggle:
      return {hex(0x5cc2f2), hex(0x1a5ea8), hex(0x0a2447), colours::kCream};
    case Role::Off:
      return {hex(0x9a9a9a), hex(0x4c4c4c), hex(0x1c1c1c), hex(0xd8d8d8)};
    case Role::Gold:
      return {hex(0xffe066), hex(0xd98a00), hex(0x5a3300), colours::kCream};
    case Role::Dark:
      return {hex(0x4a3a2a), hex(0x2a1f14), hex(0x120c06), colours::kGold};
    // These two roles share the orange set returned after the switch.
    case Role::Primary:
    case Role::None:
      break;
  }
  return {hex(0xffa040), hex(0xc8460a), hex(0x4d1a02), colours::kCream};
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius over half the shorter side would make the corner arcs overlap; for 10 x 40 with r = 8
  // it becomes 5.
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path, cairo would join the existing current point to the first arc with a
  // line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
  cairo_set_source(cr, p);
  // The path survives the fill, so a caller can stroke its edge next.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

void useFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  // Unhinted outlines scale smoothly and come out the same on every run.
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

double textWidth(cairo_t* cr, std::string_view text) {
  std::string s(text);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  return e.x_advance;
}

// Measures once at size 100 and scales linearly, which works because hinting is off. If the text
// is 200 wide there and maxW is 100, width allows 50; a maxH of 29.2 allows 40, so 40 wins unless
// maxSize is lower. The context is left at size 100, so select the font again before drawing.
double fitFontSize(cairo_t* cr, std::string_view text, double maxW, double maxH, double maxSize, bool bold) {
  useFont(cr, 100, bold);
  // The floor of 1 keeps empty text from causing a division by zero.
  const double w = std::max(textWidth(cr, text), 1.0);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  // Cap height of DejaVu Sans is about 0.73 of the size; fit the caps, not the descenders.
  const double byWidth = 100 * maxW / w;
  const double byHeight = maxH / 0.73;
  return std::min({byWidth, byHeight, maxSize});
}

void drawText(cairo_t* cr, std::string_view text, double x, double y, double size, const TextLook& look,
              Align align) {
  useFont(cr, size, look.bold);
  std::string s(text);
  const double w = textWidth(cr, text);
  const double cap = size * 0.729;
  double left = x;
  if (align == Align::Centre) left = x - w / 2;
  if (align == Align::Right) left = x - w;
  const double base = y + cap / 2;

  cairo_save(cr);
  if (look.shadow > 0) {
    // The widest stroke comes first and narrower ones stack on it, so the shadow darkens towards
    // the letters.
    for (int i = 3; i >= 1; --i) {
      cairo_new_path(cr);
      cairo_move_to(cr, left + look.shadow, base + look.shadow);
      cairo_text_path(cr, s.c_str());
      setColour(cr, colours::kInk, 0.18);
      cairo_set_line_width(cr, look.outlineWidth + i * look.shadow * 0.6);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke_preserve(cr);
      cairo_fill(cr);
    }
  }
  cairo_new_path(cr);
  cairo_move_to(cr, left, base);
  cairo_text_path(cr, s.c_str());
  if (look.outlineWidth > 0) {
    setColour(cr, look.outline);
    // A stroke straddles the letter's edge and the fill covers its inner half, so double width
    // leaves outlineWidth showing outside.
    cairo_set_line_width(cr, look.outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  cairo_pattern_t* p = cairo_pattern_create_linear(0, base - cap, 0, base);
  cairo_pattern_add_color_stop_rgb(p, 0, look.top.r, look.top.g, look.top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, look.bottom.r, look.bottom.g, look.bottom.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void softShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread, double alpha) {
  constexpr int kLayers = 6;
  for (int i = kLayers; i >= 1; --i) {
    const double s = spread * i / kLayers;
    cairo_new_path(cr);
    roundedRect(cr, x - s, y - s, w + 2 * s, h + 2 * s, r + s);
    setColour(cr, colours::kInk, alpha / kLayers);
    cairo_fill(cr);
  }
}

}  // namespace dh::assets

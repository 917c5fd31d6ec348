// Word pictures: the game's name, screen titles, banners, the event number and track names.
// Titles and banners share the lettering: heavy DejaVu Sans Bold with a dark outline, a warm
// gradient and a soft shadow.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "draw.hpp"
#include "race/data/track_names.hpp"
#include "style.hpp"

namespace dh::assets {
namespace {

// Picks fill, outline and shadow by role. The shadow offset follows the outline, so an outline of
// 2.0 gives a shadow of 1.6. Dark ignores `outline` and gets neither, as drawBanner puts that
// lettering on its own plate. Roles without a case share the cream look at the end.
TextLook letteringFor(Role role, double outline) {
  switch (role) {
    case Role::Forward:
      return {hex(0xeaffb0), hex(0x49c21c), hex(0x0c2a06), outline, outline * 0.8};
    case Role::Back:
      return {hex(0xffd0c0), hex(0xe2321c), hex(0x300604), outline, outline * 0.8};
    case Role::Gold:
      return {hex(0xfff6b0), hex(0xffa800), hex(0x3a1c00), outline, outline * 0.8};
    case Role::Dark:
      return {colours::kGold, hex(0xffd970), colours::kInk, 0, 0};
    default:
      break;
  }
  return {colours::kCream, hex(0xffb347), colours::kInk, outline, outline * 0.8};
}

// A band of chequers, `rows` squares high, filling the rectangle.
void chequers(cairo_t* cr, double x, double y, double w, double h, int rows, double alpha) {
  // Squares take their side from the height, and the column count is rounded up so no gap is left
  // at the right. With w 45, h 40 and 4 rows the side is 10 and there are 5 columns, the last cut
  // to 5 wide by the std::min below.
  const double s = h / rows;
  const int cols = static_cast<int>(std::ceil(w / s));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      cairo_rectangle(cr, x + c * s, y + r * s, std::min(s, x + w - (x + c * s)), s);
      if ((r + c) % 2 == 0)
        setColour(cr, {1, 1, 1}, alpha);
      else
        setColour(cr, colours::kInk, alpha);
      cairo_fill(cr);
    }
}

// The slanted dark plate behind a screen title.
void titlePlate(cairo_t* cr, double x, double y, double w, double h) {
  const double slant = h * 0.35;
  // Only builds the path; the caller fills, strokes or clips it. A positive `grow` pushes the
  // edges outwards, a negative one pulls them in.
  auto plate = [&](double grow) {
    cairo_new_path(cr);
    cairo_move_to(cr, x + slant - grow, y - grow);
    cairo_line_to(cr, x + w + grow, y - grow);
    cairo_line_to(cr, x + w - slant + grow, y + h + grow);
    cairo_line_to(cr, x - grow, y + h + grow);
    cairo_close_path(cr);
  };
  // The layers run from widest to narrowest at 0.10 opacity each, so they add up towards the
  // middle and fade at the rim.
  for (int i = 4; i >= 1; --i) {
    plate(i * 1.2);
    cairo_translate(cr, 0, 1.5);
    setColour(cr, colours::kInk, 0.10);
    cairo_fill(cr);
    cairo_translate(cr, 0, -1.5);
  }
  plate(0);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.20, 0.13, 0.08, 0.88);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.09, 0.06, 0.04, 0.92);
  cairo_set_source(cr, p);
  // Preserving the path lets the edge stroke below reuse it.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  setColour(cr, colours::kPanelEdge);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Chequered ends, clipped to the plate.
  cairo_save(cr);
  // Pulled in by 2 so the chequers stay clear of the edge line, which reaches 1 inside the plate.
  plate(-2);
  cairo_clip(cr);
  // The bands are upright rectangles and the clip gives them their slant. Before the inset, the
  // left one shows 22 wide at the top and slant + 22 at the bottom; the right one is the reverse.
  chequers(cr, x, y, slant + 22, h, 4, 0.55);
  chequers(cr, x + w - slant - 22, y, slant + 22, h, 4, 0.55);
  cairo_restore(cr);
}

void splitCaption(const std::string& caption, std::string& first, std::string& second) {
  const auto bar = caption.find('|');
  first = caption.substr(0, bar);
  // The npos test matters: npos + 1 wraps to 0, which would repeat the whole caption as the second
  // part.
  second = bar == std::string::npos ? "" : caption.substr(bar + 1);
}

}  // namespace

void drawGameTitle(cairo_t* cr, const ImageFile& f) {
  std::string name, tagline;
  splitCaption(f.caption, name, tagline);
  const double w = f.width, h = f.height;

  // The tag line sits on an orange ribbon under the name.
  const double ribbonY = h * 0.70, ribbonH = h * 0.24;
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, w * 0.16, ribbonY);
  cairo_line_to(cr, w * 0.88, ribbonY);
  cairo_line_to(cr, w * 0.84, ribbonY + ribbonH);
  cairo_line_to(cr, w * 0.12, ribbonY + ribbonH);
  cairo_close_path(cr);
  fillVertical(cr, hex(0xff8a2a), hex(0xb53a06), ribbonY, ribbonY + ribbonH);
  setColour(cr, colours::kInk);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_restore(cr);
  const double tagSize = fitFontSize(cr, tagline, w * 0.62, ribbonH * 0.62, 40);
  drawText(cr, tagline, w * 0.5, ribbonY + ribbonH / 2, tagSize,
           {colours::kCream, colours::kCream, colours::kInk, 0, 0});

  // The name, leaning forward like it is going fast.
  cairo_save(cr);
  cairo_matrix_t shear;
  // Shifts x by 0.18 * (0.62h - y), so the line y = 0.62h stays put and higher points move right.
  // That line is the foot of the tallest name allowed: centre 0.36h plus half of 0.52h.
  cairo_matrix_init(&shear, 1, 0, -0.18, 1, h * 0.62 * 0.18, 0);
  cairo_transform(cr, &shear);
  const double size = fitFontSize(cr, name, w * 0.92, h * 0.52, 200);
  // Speed lines behind the name.
  for (int i = 0; i < 3; ++i) {
    const double y = h * (0.20 + i * 0.14);
    cairo_new_path(cr);
    roundedRect(cr, w * 0.0 - i * 6, y, w * 0.10, h * 0.05, h * 0.025);
    setColour(cr, colours::kOrange, 0.9 - i * 0.2);
    cairo_fill(cr);
  }
  drawText(cr, name, w * 0.5, h * 0.36, size, {hex(0xfff6c8), hex(0xffa400), colours::kInk, 3.2, 2.5});
  cairo_restore(cr);
}

void drawTitle(cairo_t* cr, const ImageFile& f) {
  const double w = f.width, h = f.height;
  const double plateH = h * 0.64, plateY = (h - plateH) / 2;
  titlePlate(cr, w * 0.03, plateY, w * 0.94, plateH);
  const std::string text = f.caption;
  // The coin panel of the menu screens covers the plate's right end (from about 355 of 450),
  // so the word keeps to the part that stays in view.
  const double size = fitFontSize(cr, text, w * 0.64, plateH * 0.56, plateH * 0.5);
  // Centred at 0.46w with at most 0.64w of width, the fitted word ends by 0.78w, which is 351 in a
  // picture 450 wide.
  drawText(cr, text, w * 0.46, h / 2, size, {hex(0xfff6c8), hex(0xffa400), colours::kInk, 2.6, 2.0});
}

void drawBanner(cairo_t* cr, const ImageFile& f) {
  const double w = f.width, h = f.height;
  std::string first, second;
  splitCaption(f.caption, first, second);
  const double outline = std::max(1.4, h * 0.05);
  TextLook look = letteringFor(f.role, outline);
  double inset = outline * 2 + 2;
  if (f.role == Role::Dark) {
    cairo_new_path(cr);
    roundedRect(cr, 1, 1, w - 2, h - 2, h * 0.3);
    fillVertical(cr, hex(0x3a2a1a), hex(0x1c130b), 1, h - 1, 0.95);
    setColour(cr, colours::kPanelEdge);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Dark lettering has no outline to make room for, so the margin follows the plate's corner
    // radius instead.
    inset = h * 0.3;
  }
  if (second.empty()) {
    const double size = fitFontSize(cr, first, w - 2 * inset, h - 2 * inset, h * 0.62);
    drawText(cr, first, w / 2, h / 2, size, look);
  } else {
    // Both lines take the smaller of the two fitted sizes, so they match. Without a plate, h = 100
    // gives an inset of 12 and up to 38 of height for each line.
    const double size = std::min(fitFontSize(cr, first, w - 2 * inset, h * 0.5 - inset, h),
                                 fitFontSize(cr, second, w - 2 * inset, h * 0.5 - inset, h));
    drawText(cr, first, w / 2, h * 0.28, size, look);
    drawText(cr, second, w / 2, h * 0.72, size, look);
  }
}

void drawRoundNumber(cairo_t* cr, const ImageFile& f) {
  const double w = f.width, h = f.height;
  const TextLook small = letteringFor(Role::Primary, 1.4);
  const TextLook big = letteringFor(Role::Gold, 2.0);
  const std::string word = "ROUND", number = std::to_string(f.index), of = "/10";
  // textWidth measures at the current font, so each useFont must come before its measurement and
  // match the size drawn below.
  useFont(cr, 13);
  const double wordW = textWidth(cr, word);
  useFont(cr, 30);
  const double numW = textWidth(cr, number);
  useFont(cr, 13);
  const double ofW = textWidth(cr, of);
  const double gap = 4, total = wordW + gap + numW + 2 + ofW;
  // Squeeze "ROUND 10/10" into the picture rather than cut it.
  const double squeeze = std::min(1.0, (w - 4) / total);
  // Scales about the picture's centre. With w = 104 and total = 150 the squeeze is 2/3 and x
  // starts at -23, which lands at 2, the intended margin.
  cairo_translate(cr, w / 2 * (1 - squeeze), h / 2 * (1 - squeeze));
  cairo_scale(cr, squeeze, squeeze);
  double x = (w - total) / 2;
  // The small words share the big number's baseline.
  const double lift = (30 - 13) * 0.729 / 2;
  drawText(cr, word, x, h * 0.5 + lift, 13, small, Align::Left);
  x += wordW + gap;
  drawText(cr, number, x, h * 0.5, 30, big, Align::Left);
  x += numW + 2;
  drawText(cr, of, x, h * 0.5 + lift, 13, small, Align::Left);
}

void drawTrackName(cairo_t* cr, const ImageFile& f) {
  const double w = f.width, h = f.height;
  cairo_new_path(cr);
  roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, 5);
  fillVertical(cr, hex(0x3a2a1a), hex(0x1c130b), 0, h, 0.92);
  setColour(cr, colours::kPanelEdge);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  std::string name(trackName(f.index));
  // The cast to unsigned char is required, since std::toupper is undefined for negative values
  // other than EOF.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const double size = fitFontSize(cr, name, w - 8, h * 0.34, 14);
  drawText(cr, name, w / 2, h * 0.38, size, {colours::kGold, hex(0xffd970), colours::kInk, 0, 0});
  drawText(cr, "SPEEDWAY", w / 2, h * 0.76, 6.5, {colours::kCream, colours::kCream, colours::kInk, 0, 0});
}

}  // namespace dh::assets

// durnholt-asset-sheet: lays pictures out on one sheet with their names, for checking the art
// by eye.  durnholt-asset-sheet OUT.png COLUMNS SCALE FILE...
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: durnholt-asset-sheet OUT.png COLUMNS SCALE FILE...\n");
    return 2;
  }
  // atoi returns 0 for text that is not a number. At least one column is needed, since the count
  // is a divisor for the rows and cell positions below.
  const int columns = std::max(1, std::atoi(argv[2]));
  const double scale = std::atof(argv[3]);
  std::vector<cairo_surface_t*> pics;
  std::vector<std::string> names;
  double cellW = 0, cellH = 0;
  for (int i = 4; i < argc; ++i) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(argv[i]);
    // An unreadable file is reported and skipped without leaving a gap. Names are pushed together
    // with their pictures, so one index serves both lists.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      continue;
    }
    pics.push_back(s);
    names.push_back(std::filesystem::path(argv[i]).filename().string());
    // Every cell is as large as the widest and the tallest scaled picture, which need not be the
    // same one.
    cellW = std::max(cellW, cairo_image_surface_get_width(s) * scale);
    cellH = std::max(cellH, cairo_image_surface_get_height(s) * scale);
  }
  const double pad = 8, label = 12;
  // Rounds up: 7 pictures in 3 columns give (7 + 2) / 3 = 3 rows.
  const int rows = (static_cast<int>(pics.size()) + columns - 1) / columns;
  const int w = static_cast<int>(columns * (cellW + pad) + pad);
  const int h = static_cast<int>(rows * (cellH + pad + label) + pad);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(out);
  // A dirt-brown and grey check shows transparency.
  for (int y = 0; y < h; y += 10)
    for (int x = 0; x < w; x += 10) {
      const bool dark = ((x + y) / 10) % 2;
      cairo_set_source_rgb(cr, dark ? 0.42 : 0.50, dark ? 0.33 : 0.40, dark ? 0.25 : 0.31);
      cairo_rectangle(cr, x, y, 10, 10);
      cairo_fill(cr);
    }
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 10);
  for (std::size_t i = 0; i < pics.size(); ++i) {
    const double x = pad + (i % columns) * (cellW + pad);
    const double y = pad + (i / columns) * (cellH + pad + label);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // The source is set after the translate and scale, so the picture's corner lands on the cell's
    // corner at the chosen scale. The restore below then keeps the label at its fixed size.
    cairo_set_source_surface(cr, pics[i], 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, x, y + cellH + label - 2);
    cairo_show_text(cr, names[i].c_str());
    // The context no longer uses this surface, as the white set for the label replaced it as
    // source.
    cairo_surface_destroy(pics[i]);
  }
  cairo_destroy(cr);
  cairo_surface_write_to_png(out, argv[1]);
  cairo_surface_destroy(out);
  return 0;
}

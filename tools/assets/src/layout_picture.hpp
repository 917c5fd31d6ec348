// A small picture of the race screen (480 x 320 scaled into a box) with the race controls of
// one "ButConfig" layout where the race puts them; with `keys` each control also carries the
// keyboard key that holds it. The loading screens and the settings panel's Controls button
// draw it.
#pragma once

#include <cairo.h>

namespace dh::assets {

void drawLayoutPicture(cairo_t* cr, double x, double y, double w, double h, int layout, bool keys);

}  // namespace dh::assets

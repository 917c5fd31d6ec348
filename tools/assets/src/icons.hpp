// Simple vector icons for the small buttons, drawn as filled shapes with an outline.
#pragma once

#include <cairo.h>

#include "manifest.hpp"
#include "style.hpp"

namespace dh::assets {

// Draws `icon` centred on (cx, cy) inside a square of side `size`.
void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, Rgb fill, Rgb outline);

}  // namespace dh::assets

#pragma once
// Paints an oval from above: grass, the dirt surface with its groove and cushion, the outer
// wall and catch fence, the infield and the start/finish line, all from the track tables.
#include <cairo.h>

namespace dh::trackart {

// The whole 2000 x 1000 world of a track (1 to 10) at `scale` pixels to a unit; the caller
// destroys the surface.
cairo_surface_t* paintWorld(int track, int scale);
// The 500 x 500 grass tile laid around the world; it continues the world's grass.
cairo_surface_t* paintGrass(int track, int scale);
// `source` scaled to w x h (for the mini-map and the thumbnail).
cairo_surface_t* scaled(cairo_surface_t* source, int w, int h);

}  // namespace dh::trackart

#pragma once
// Writes a region of a cairo image surface as a JPG file (the track tiles and the grass).
#include <cairo.h>

#include <string>

namespace dh::trackart {

// Writes the w x h region at (x, y) of an ARGB32 or RGB24 surface; false on any failure.
bool writeJpeg(cairo_surface_t* surface, int x, int y, int w, int h, const std::string& path,
               int quality = 90);

}  // namespace dh::trackart

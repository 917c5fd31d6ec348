/*
 * Encodes a rectangle of a cairo image surface as an RGB JPEG with libjpeg. The region is checked
 * before the file is opened, so a rejected one leaves any existing file untouched. Pixels are then
 * converted and compressed one row at a time through a single reused buffer.
 */
#include "jpeg_file.hpp"

#include <cstdio>
#include <vector>

// jpeglib.h wants FILE and size_t declared first
#include <jpeglib.h>

namespace dh::trackart {

bool writeJpeg(cairo_surface_t* surface, int x, int y, int w, int h, const std::string& path, int quality) {
  // Pending drawing must reach the pixel memory before it is read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  if (!data || x < 0 || y < 0 || x + w > cairo_image_surface_get_width(surface) ||
      y + h > cairo_image_surface_get_height(surface)) {
    return false;
  }
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = static_cast<JDIMENSION>(w);
  info.image_height = static_cast<JDIMENSION>(h);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space and would overwrite a quality set earlier.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
  for (int r = 0; r < h; ++r) {
    // cairo keeps native-endian 32-bit pixels: B, G, R, A in memory on this machine
    const auto* px =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y + r) * stride) + x;
    for (int c = 0; c < w; ++c) {
      // The pixel 0xFF336699 becomes the bytes 33, 66, 99 in hex; alpha is dropped.
      row[c * 3 + 0] = static_cast<unsigned char>((px[c] >> 16) & 0xFF);
      row[c * 3 + 1] = static_cast<unsigned char>((px[c] >> 8) & 0xFF);
      row[c * 3 + 2] = static_cast<unsigned char>(px[c] & 0xFF);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Closing flushes buffered output, so a late write error shows up here.
  return std::fclose(out) == 0;
}

}  // namespace dh::trackart

// Draws the pictures of every track into ASSET_DIR/images/trackN/: the eight world tiles,
// the grass around them, the mini-map and the track-selection thumbnail. With --scale 2 they
// have twice the pixels, by the same names (for the game's 2x set of pictures).
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "jpeg_file.hpp"
#include "race/data/game_counts.hpp"
#include "race/data/track_data.hpp"
#include "track_painter.hpp"

namespace {

bool writeTrack(int track, const std::filesystem::path& assets, int scale) {
  using namespace dh::trackart;
  const std::filesystem::path dir = assets / "images" / ("track" + std::to_string(track));
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  bool ok = !ec;
  const int tile = 500 * scale;
  cairo_surface_t* world = paintWorld(track, scale);
  for (int i = 1; i <= 8; ++i) {
    const int col = (i - 1) % 4, row = (i - 1) / 4;
    ok = writeJpeg(world, col * tile, row * tile, tile, tile,
                   (dir / ("track_0" + std::to_string(i) + ".jpg")).string()) &&
         ok;
  }
  cairo_surface_t* grass = paintGrass(track, scale);
  ok = writeJpeg(grass, 0, 0, tile, tile, (dir / "grass.jpg").string()) && ok;
  cairo_surface_t* map = scaled(world, 100 * scale, 50 * scale);  // 1 : 20
  ok = cairo_surface_write_to_png(map, (dir / "map.png").c_str()) == CAIRO_STATUS_SUCCESS && ok;
  cairo_surface_t* thumb = scaled(world, 180 * scale, 90 * scale);  // as the track selection shows it
  ok = cairo_surface_write_to_png(thumb, (dir / "track.png").c_str()) == CAIRO_STATUS_SUCCESS && ok;
  for (cairo_surface_t* s : {world, grass, map, thumb}) cairo_surface_destroy(s);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  int scale = 1;
  if (argc == 4 && std::strcmp(argv[2], "--scale") == 0) scale = std::atoi(argv[3]);
  if ((argc != 2 && argc != 4) || scale < 1 || scale > 4) {
    std::fprintf(stderr, "usage: %s ASSET_DIR [--scale 1|2|3|4]\n", argv[0]);
    return 2;
  }
  for (int track = 1; track <= dh::kTracks; ++track) {
    if (!writeTrack(track, argv[1], scale)) {
      std::fprintf(stderr, "error [track-art] could not write the pictures of track %d\n", track);
      return 1;
    }
  }
  // the infield numbers load fonts; give back the libraries' caches so leak checks stay quiet
  cairo_debug_reset_static_data();
  FcFini();
  return 0;
}

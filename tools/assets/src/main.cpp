// durnholt-assets: writes every image and sound of the game into an asset folder.
//
//   durnholt-assets OUT_DIR [--scale K] [--pictures-only]
//
// OUT_DIR receives images/... and audio/... (and app-icons/, the browser game's icons, but for
// --pictures-only). --scale K makes every picture K times as many
// pixels each way (the game draws pictures at their own sizes, so sharper art just works).
// The output depends on nothing but this program: same bytes on every run.
#include <cairo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app_icon.hpp"
#include "catalogue.hpp"
#include "draw.hpp"
#include "sounds/sounds.hpp"

namespace fs = std::filesystem;
using namespace dh::assets;

namespace {

bool writeImage(const fs::path& root, const ImageFile& f, int scale) {
  const cairo_format_t format = f.hasAlpha() ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
  cairo_surface_t* surface = cairo_image_surface_create(format, f.width * scale, f.height * scale);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  drawImage(cr, f);
  cairo_destroy(cr);
  const fs::path out = root / f.path;
  const cairo_status_t status = cairo_surface_write_to_png(surface, out.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "durnholt-assets: cannot write %s: %s\n", out.c_str(),
                 cairo_status_to_string(status));
    return false;
  }
  return true;
}

// Runs job(i) for i in [0, count) on a few threads; returns false if any job failed.
template <typename Job>
bool runAll(std::size_t count, Job job) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> ok{true};
  const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < workers; ++t)
    threads.emplace_back([&] {
      for (std::size_t i = next++; i < count; i = next++)
        if (!job(i)) ok = false;
    });
  for (auto& t : threads) t.join();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: durnholt-assets OUT_DIR [--scale K] [--pictures-only]\n");
    return 2;
  }
  const fs::path root = argv[1];
  int scale = 1;
  bool picturesOnly = false;  // the sharper sets of pictures share the sounds of the first
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--scale" && i + 1 < argc) {
      scale = std::atoi(argv[++i]);
    } else if (a == "--pictures-only") {
      picturesOnly = true;
    } else {
      std::fprintf(stderr, "durnholt-assets: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  if (scale < 1 || scale > 8) {
    std::fprintf(stderr, "durnholt-assets: --scale must be 1 to 8\n");
    return 2;
  }

  std::error_code ec;
  fs::create_directories(root / "images", ec);
  if (!picturesOnly) fs::create_directories(root / "audio", ec);
  if (ec) {
    std::fprintf(stderr, "durnholt-assets: cannot create %s: %s\n", root.c_str(), ec.message().c_str());
    return 1;
  }

  const std::vector<ImageFile> images = allImages();
  // Sounds go first in the job list: they take longest.
  const std::size_t soundCount = picturesOnly ? 0 : kSounds.size();
  const bool ok = runAll(soundCount + images.size(), [&](std::size_t i) {
    if (i < soundCount) return writeSound(root, kSounds[i]);
    return writeImage(root, images[i - soundCount], scale);
  });
  const bool iconsOk = picturesOnly || writeAppIcons(root);
  cairo_debug_reset_static_data();
  return ok && iconsOk ? 0 : 1;
}

// The clearing before a frame that waits for the first drawing that is not an opaque copy, and
// leaves out what the opaque copies before it cover, leaves the pixels that clearing first
// leaves: on a target full of an old frame's pixels, with pictures inside it, across its
// edges, overlapping, covering all of it, and translucent ones before and after.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/sdl_canvas.hpp"

namespace dh {
namespace {

constexpr int kWidth = 100, kHeight = 80;

struct Placed {
  const char* file;
  float x, y;
};

// A picture of w x h with every pixel of its own colour, at `alpha`.
void writePicture(const std::filesystem::path& file, int w, int h, Uint8 alpha) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
          SDL_MapRGBA(s->format, static_cast<Uint8>(x * 6), static_cast<Uint8>(y * 8), 90, alpha);
  ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

// One frame on a target that still holds an old frame's pixels, cleared the plain way or the
// waiting way; its pixels.
std::vector<Uint32> frame(const std::filesystem::path& assets, TtfFonts& fonts,
                          const std::vector<Placed>& drawn, bool waitingClear) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
  for (int i = 0; i < kWidth * kHeight; ++i)
    static_cast<Uint32*>(target->pixels)[i] = 0x00C0FFEEu ^ (i * 2654435761u);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  std::vector<Uint32> pixels;
  {
    SdlCanvas canvas(renderer, assets, fonts);
    canvas.drawIntoWindow(waitingClear);
    canvas.beginFrame();
    canvas.clearFrame();
    for (const Placed& p : drawn) {
      const float w = p.file == std::string("opaque.png") ? 40 : 20,
                  h = p.file == std::string("opaque.png") ? 30 : 20;
      canvas.drawImage(p.file, {}, p.x, p.y, p.x + w, p.y + h, Affine::scaleTranslate(1, 0, 0), 1);
    }
    canvas.finishFrame();
    SDL_RenderFlush(renderer);
    const auto* at = static_cast<const Uint32*>(target->pixels);
    pixels.assign(at, at + kWidth * kHeight);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  return pixels;
}

TEST(FrameClearing, LeavesThePixelsOfClearingFirst) {
  const auto assets =
      std::filesystem::temp_directory_path() / ("durnholt-clearing-" + std::to_string(getpid()));
  std::filesystem::create_directories(assets);
  writePicture(assets / "opaque.png", 40, 30, 255);
  writePicture(assets / "veil.png", 20, 20, 128);
  TtfFonts fonts;
  const struct {
    const char* name;
    std::vector<Placed> drawn;
  } kCases[] = {
      {"nothing drawn", {}},
      {"one inside", {{"opaque.png", 10, 12}}},
      {"across every edge",
       {{"opaque.png", -15, -10}, {"opaque.png", 80, -5}, {"opaque.png", -7, 60}, {"opaque.png", 75, 65}}},
      {"overlapping", {{"opaque.png", 5, 5}, {"opaque.png", 30, 20}, {"opaque.png", 20, 10}}},
      {"covering all",
       {{"opaque.png", 0, 0},
        {"opaque.png", 40, 0},
        {"opaque.png", 80, 0},
        {"opaque.png", 0, 30},
        {"opaque.png", 40, 30},
        {"opaque.png", 80, 30},
        {"opaque.png", 0, 60},
        {"opaque.png", 40, 60},
        {"opaque.png", 80, 60}}},
      {"at fractions of a pixel", {{"opaque.png", 3.7f, 2.2f}, {"opaque.png", -0.6f, 40.5f}}},
      {"translucent first", {{"veil.png", 5, 5}, {"opaque.png", 0, 0}}},
      {"translucent after", {{"opaque.png", 0, 0}, {"veil.png", 30, 20}, {"opaque.png", 50, 40}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto cleared = frame(assets, fonts, c.drawn, false);
    const auto waited = frame(assets, fonts, c.drawn, true);
    ASSERT_EQ(cleared.size(), waited.size());
    int differing = 0;
    // The colours: the fourth byte of an RGB888 target is no part of the picture (a copy leaves it).
    for (std::size_t i = 0; i < cleared.size(); ++i) differing += ((cleared[i] ^ waited[i]) & 0xFFFFFFu) != 0;
    EXPECT_EQ(differing, 0);
  }
  std::filesystem::remove_all(assets);
}

}  // namespace
}  // namespace dh

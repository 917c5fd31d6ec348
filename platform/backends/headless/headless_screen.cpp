/*
 * Draws the stage into an in-memory surface with SDL's software renderer and saves it as a PNG, so
 * no window is needed. The surface, renderer and canvas are kept between shots and rebuilt only
 * when the scale or the pixel size changes.
 */
#include "platform/backends/headless/headless_screen.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include "log/log.hpp"
#include "platform/display/letterbox.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/sdl_canvas.hpp"

namespace dh {

struct HeadlessScreen::Surface {
  int scale = 0, width = 0, height = 0;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlCanvas> canvas;
  // Torn down in the reverse order of making: the canvas was made on the renderer, which draws
  // into the surface.
  ~Surface() {
    canvas.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

HeadlessScreen::HeadlessScreen(Platform& platform) : platform_(platform) {}
HeadlessScreen::~HeadlessScreen() = default;

bool HeadlessScreen::shot(const std::filesystem::path& file, int scale) {
  scale = std::clamp(scale, 1, 8);
  const Letterbox& fit = platform_.screen.fit();
  const int width = static_cast<int>(std::lround(fit.size.x * static_cast<float>(scale)));
  const int height = static_cast<int>(std::lround(fit.size.y * static_cast<float>(scale)));
  if (!surface_ || surface_->scale != scale || surface_->width != width || surface_->height != height) {
    surface_ = std::make_unique<Surface>();
    surface_->scale = scale, surface_->width = width, surface_->height = height;
    surface_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_->surface) surface_->renderer = SDL_CreateSoftwareRenderer(surface_->surface);
    // A failed surface leaves the renderer null too, so one check covers both. Dropping the
    // half-made set makes the next shot try again.
    if (!surface_->renderer) {
      log::error("headless", "cannot create the software renderer: ", SDL_GetError());
      surface_.reset();
      return false;
    }
    surface_->canvas =
        std::make_unique<SdlCanvas>(surface_->renderer, platform_.stage.assetDir(), platform_.fonts);
  }
  SDL_SetRenderDrawColor(surface_->renderer, 0, 0, 0, 255);
  SDL_RenderClear(surface_->renderer);
  surface_->canvas->setPlainDrawing(plain_);
  surface_->canvas->beginFrame();
  const auto k = static_cast<float>(scale);
  // Moves the top-left corner of the visible area to pixel 0, 0: with an origin x of -20 and scale
  // 2 the shift is 40, and -20 * 2 + 40 = 0.
  drawStage(platform_.stage, *surface_->canvas, Affine::scaleTranslate(k, -fit.origin.x * k, -fit.origin.y * k));
  // Drawing may still be queued in the renderer; presenting carries it out before the surface is
  // saved.
  SDL_RenderPresent(surface_->renderer);
  surface_->canvas->trimTextCache();
  if (IMG_SavePNG(surface_->surface, file.string().c_str()) != 0) {
    log::error("headless", "cannot write ", file.string(), ": ", IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace dh

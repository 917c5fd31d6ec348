#pragma once
// The window's renderer: the graphics card's through SDL's choice (OpenGL on Linux), or SDL's own
// software renderer where there is no card to draw with. A GL that rasterises on the CPU
// (Mesa's llvmpipe, softpipe, swrast: what a machine without a GPU offers) fills pixels several
// times dearer than SDL's software renderer, which copies and stretches upright pictures by
// rows, so the window takes the software renderer then, unless SDL_RENDER_DRIVER names one.
#include <SDL2/SDL.h>

#include <string>

namespace dh::sdl {

struct RendererChoice {
  SDL_Renderer* renderer = nullptr;  // null when none could be made
  std::string note;                  // why the software renderer was taken, or empty
  // The present waits for the display's refresh. Never so for the software renderer (SDL may
  // report it): the window then paces its frames itself.
  bool vsync = false;
};

RendererChoice createWindowRenderer(SDL_Window* window);

}  // namespace dh::sdl

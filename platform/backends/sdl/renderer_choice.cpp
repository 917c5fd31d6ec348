#include "platform/backends/sdl/renderer_choice.hpp"

#include <cstring>
#include <utility>

namespace dh::sdl {
namespace {

// The name of the GL behind an OpenGL renderer (its context is current), or nullptr.
const char* glRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return nullptr;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  return getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
}

bool drawsOnTheCpu(const char* glName) {
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (std::strstr(glName, soft)) return true;
  return false;
}

SDL_Renderer* software(SDL_Window* window) {
  // Its frames reach the window by the X server's shared memory; by default SDL would hand them
  // to a GL texture, drawn again by the same CPU.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

RendererChoice chosen(SDL_Renderer* renderer, std::string note = "") {
  SDL_RendererInfo info;
  const bool vsync = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                     (info.flags & SDL_RENDERER_PRESENTVSYNC) && std::strcmp(info.name, "software") != 0;
  return {renderer, std::move(note), vsync};
}

}  // namespace

RendererChoice createWindowRenderer(SDL_Window* window) {
  const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const char* named = hint && *hint ? hint : nullptr;
  if (named && std::strcmp(named, "software") == 0) return chosen(software(window));
  constexpr Uint32 kCard = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, kCard);
  if (!renderer) return chosen(software(window), "no accelerated renderer");
  if (named) return chosen(renderer);
  const char* glName = glRendererName(renderer);
  if (!glName || !drawsOnTheCpu(glName)) return chosen(renderer);
  std::string note = std::string("the GL draws on the CPU (") + glName + ")";
  SDL_DestroyRenderer(renderer);
  if (SDL_Renderer* soft = software(window)) return chosen(soft, std::move(note));
  // the software renderer could not take the window after all: the CPU's GL it is
  return chosen(SDL_CreateRenderer(window, -1, kCard));
}

}  // namespace dh::sdl

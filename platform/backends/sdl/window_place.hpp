#pragma once
// Where the window was: its size and position while windowed, and whether it was fullscreen,
// kept in the store's box "window" (beside the profile, not in it) and given back at the next
// start. A position that no display shows any more is forgotten.
#include <SDL2/SDL.h>

#include "platform/store/key_value_store.hpp"

namespace dh::sdl {

struct WindowPlace {
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  int width = 960, height = 640;
  bool fullscreen = false;
};

// The place kept, its windowed size shrunk to fit the display it opens on (fitOnDisplay).
WindowPlace loadWindowPlace(KeyValueStore& store, int defaultWidth, int defaultHeight);
void fitOnDisplay(WindowPlace& place);
void saveWindowPlace(KeyValueStore& store, const WindowPlace& place);

}  // namespace dh::sdl

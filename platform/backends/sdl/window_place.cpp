/*
 * Checks what the store gives back before it becomes a WindowPlace: sizes have a floor, and a
 * position is used only if one was stored and its corner still meets a display.
 */
#include "platform/backends/sdl/window_place.hpp"

#include <algorithm>

namespace dh::sdl {
namespace {

constexpr const char* kBox = "window";
constexpr int kSmallest = 240;  // half the content width: smaller is a mistake, not a wish

int whole(const KeyValueBox& box, const char* key, int fallback) {
  const auto v = box.get(key);
  return v && std::holds_alternative<double>(*v) ? static_cast<int>(std::get<double>(*v)) : fallback;
}

// Whether some display shows the window's top-left corner and a good part of it.
bool onSomeDisplay(int x, int y, int w, int h) {
  for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(d, &r) != 0) continue;
    // With x at -150 and a single display starting at 0, the tested corner spans -150 to -50 and
    // misses it, however wide the window is.
    const SDL_Rect corner{x, y, std::min(w, 100), std::min(h, 100)};
    if (SDL_HasIntersection(&r, &corner)) return true;
  }
  return false;
}

}  // namespace

WindowPlace loadWindowPlace(KeyValueStore& store, int defaultWidth, int defaultHeight) {
  const KeyValueBox& box = store.open(kBox);
  WindowPlace p;
  p.width = std::max(kSmallest, whole(box, "Width", defaultWidth));
  // The floor for the height is 240 * 2 / 3 = 160.
  p.height = std::max(kSmallest * 2 / 3, whole(box, "Height", defaultHeight));
  const int x = whole(box, "X", SDL_WINDOWPOS_CENTERED), y = whole(box, "Y", SDL_WINDOWPOS_CENTERED);
  if (box.get("X") && onSomeDisplay(x, y, p.width, p.height)) p.x = x, p.y = y;
  const auto full = box.get("Fullscreen");
  p.fullscreen = full && std::holds_alternative<bool>(*full) && std::get<bool>(*full);
  return p;
}

void saveWindowPlace(KeyValueStore& store, const WindowPlace& p) {
  KeyValueBox& box = store.open(kBox);
  box.set("Width", p.width);
  box.set("Height", p.height);
  // The centred value is a marker for SDL, not a coordinate, so it isn't written and an X and Y
  // stored earlier stay as they are.
  if (p.x != SDL_WINDOWPOS_CENTERED) {
    box.set("X", p.x);
    box.set("Y", p.y);
  }
  box.set("Fullscreen", StoreValue(p.fullscreen));
  box.save();
}

}  // namespace dh::sdl

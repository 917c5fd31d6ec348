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

// The display that shows the point, or -1.
int displayAt(int x, int y) {
  const SDL_Point at{x, y};
  for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(d, &r) == 0 && SDL_PointInRect(&at, &r)) return d;
  }
  return -1;
}

}  // namespace

WindowPlace loadWindowPlace(KeyValueStore& store, int defaultWidth, int defaultHeight) {
  const KeyValueBox& box = store.open(kBox);
  WindowPlace p;
  p.width = std::max(kSmallest, whole(box, "Width", defaultWidth));
  p.height = std::max(kSmallest * 2 / 3, whole(box, "Height", defaultHeight));
  const int x = whole(box, "X", SDL_WINDOWPOS_CENTERED), y = whole(box, "Y", SDL_WINDOWPOS_CENTERED);
  if (box.get("X") && onSomeDisplay(x, y, p.width, p.height)) p.x = x, p.y = y;
  const auto full = box.get("Fullscreen");
  p.fullscreen = full && std::holds_alternative<bool>(*full) && std::get<bool>(*full);
  fitOnDisplay(p);
  return p;
}

void fitOnDisplay(WindowPlace& p) {
  // A windowed size the display cannot show whole (kept by an older game, or the display
  // changed) shrinks to the display's usable area, in the content area's shape.
  const int display = std::max(0, p.x == SDL_WINDOWPOS_CENTERED ? 0 : displayAt(p.x, p.y));
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  if (p.width <= usable.w && p.height <= usable.h) return;
  const double shrink =
      std::min(static_cast<double>(usable.w) / p.width, static_cast<double>(usable.h) / p.height);
  p.width = std::max(kSmallest, static_cast<int>(p.width * shrink));
  p.height = std::max(kSmallest * 2 / 3, static_cast<int>(p.height * shrink));
  p.x = p.y = SDL_WINDOWPOS_CENTERED;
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

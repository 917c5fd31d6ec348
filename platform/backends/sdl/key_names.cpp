/*
 * Translates SDL key presses into the names the game reads, and picks out the keys meant for the
 * window. keyName() tries device keys, then navigation keys, and looks at Enter, Space and letters
 * only when no text is being typed.
 */
#include "platform/backends/sdl/key_names.hpp"

#include <array>

namespace dh::sdl {
namespace {

const char* deviceKeyName(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return "back";
    case SDLK_F1:
    case SDLK_MENU:
      return "menu";
    case SDLK_VOLUMEUP:
      return "volumeUp";
    case SDLK_VOLUMEDOWN:
      return "volumeDown";
    default:
      return nullptr;
  }
}

const char* navigationKeyName(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_LEFT:
      return "left";
    case SDLK_RIGHT:
      return "right";
    case SDLK_UP:
      return "up";
    case SDLK_DOWN:
      return "down";
    case SDLK_TAB:
      return (key.mod & KMOD_SHIFT) ? "backtab" : "tab";
    default:
      return nullptr;
  }
}

constexpr std::array<const char*, 26> kLetters{"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                               "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                               "s", "t", "u", "v", "w", "x", "y", "z"};

}  // namespace

const char* keyName(const SDL_Keysym& key, bool typing) {
  if (const char* name = deviceKeyName(key.sym)) return name;
  if (const char* name = navigationKeyName(key)) return name;
  if (typing) return nullptr;
  if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) return "enter";
  if (key.sym == SDLK_SPACE) return "space";
  // Goes by position, not by the letter printed: the W position is 22 after A and gives "w", even
  // on a French layout where that key types Z.
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
    return kLetters[static_cast<size_t>(key.scancode - SDL_SCANCODE_A)];
  return nullptr;
}

bool repeats(const SDL_Keysym& key) {
  return navigationKeyName(key) != nullptr;
}

// Ask this before keyName(): Alt+Enter means fullscreen here, but keyName() ignores Alt and would
// call it "enter".
WindowKey windowKey(const SDL_Keysym& key) {
  if (key.sym == SDLK_F11) return WindowKey::Fullscreen;
  if ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT))
    return WindowKey::Fullscreen;
  if (key.sym == SDLK_F3) return WindowKey::FrameTimes;
  return WindowKey::None;
}

}  // namespace dh::sdl

#pragma once
// The desktop keyboard under the names the game reads (see KeyEvent): Escape is the device's
// back key and F1 its menu key; the arrows, Tab, Enter and Space by their names; letters by
// their place on the keyboard, so W, A, S and D are where a player expects them on any layout.
#include <SDL2/SDL.h>

namespace dh::sdl {

// The name of a key press, or nullptr for a key the game does not read. While a text field
// has the focus the keys that type (letters, Space) and Enter (the field's submit) belong to
// the field, and only the device keys, the arrows and Tab have names.
const char* keyName(const SDL_Keysym& key, bool typing);

// Whether a held key repeats its press: the ones that move the focus do.
bool repeats(const SDL_Keysym& key);

// Keys of the window itself, never passed to the game.
enum class WindowKey { None, Fullscreen, FrameTimes };
WindowKey windowKey(const SDL_Keysym& key);

}  // namespace dh::sdl

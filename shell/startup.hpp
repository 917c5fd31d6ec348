#pragma once
// Start-up: runs once at launch, before any scene exists.
#include "platform/input/input.hpp"
#include "shell/app_context.hpp"

namespace dh {

// Prepares the device, loads the shared sounds, writes the missing profile defaults and
// saves, sets up the adverts and the device keys, and opens the first scene.
void startGame(AppContext& ctx);

// The device key handler: "back" (when pressed down) calls backFunc; "back" and "menu" are
// always reported handled so the device never acts on them (the back key never closes the
// game); every other key is left to the device.
bool onKeyEvent(Globals& globals, const KeyEvent& event);

}  // namespace dh

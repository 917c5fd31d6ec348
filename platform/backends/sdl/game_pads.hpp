#pragma once
// Gamepads through SDL's game controllers: every pad plugged in (also while the game runs) is
// opened and reported to the platform's PadInput, and one unplugged lets go of what it held.
// SDL's own mappings know the common pads; a file "gamecontrollerdb.txt" in the game's
// documents folder (SDL's mapping format, one pad a line) adds or overrides mappings.
#include <SDL2/SDL.h>

#include <filesystem>
#include <map>

#include "platform/input/pad_input.hpp"

namespace dh::sdl {

class GamePads {
 public:
  explicit GamePads(PadInput& pad) : pad_(pad) {}
  ~GamePads();
  GamePads(const GamePads&) = delete;
  GamePads& operator=(const GamePads&) = delete;

  // Starts SDL's game controller support and reads the user's mapping file when there is one.
  bool start(const std::filesystem::path& documents);
  // Takes the controller events of SDL's queue; false for any other event.
  bool handle(const SDL_Event& e);

 private:
  void open(int deviceIndex);
  PadInput& pad_;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
};

}  // namespace dh::sdl

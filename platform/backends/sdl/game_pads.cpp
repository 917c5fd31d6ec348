/*
 * Feeds SDL game controller events into one PadInput that all open pads share. start() brings up
 * the SDL subsystem and loads extra mappings; after that handle() opens pads as they are
 * announced, forwards their buttons and axes, and closes them on removal. open_ holds the opened
 * controllers by joystick instance id, the key that removal events carry.
 */
#include "platform/backends/sdl/game_pads.hpp"

#include "log/log.hpp"

namespace dh::sdl {
namespace {

// Returns false for buttons the game has no use for, such as the shoulders, and leaves out unset;
// callers must check the result before reading it.
bool padButton(Uint8 b, PadButton& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      out = PadButton::A;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = PadButton::B;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      out = PadButton::X;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      out = PadButton::Y;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = PadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = PadButton::Left;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = PadButton::Right;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = PadButton::Up;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = PadButton::Down;
      return true;
    default:
      return false;
  }
}

bool padAxis(Uint8 a, PadAxis& out) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      out = PadAxis::LeftX;
      return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
      out = PadAxis::LeftY;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      out = PadAxis::LeftTrigger;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      out = PadAxis::RightTrigger;
      return true;
    default:
      return false;
  }
}

}  // namespace

// Closes the pads still plugged in, so this object has to go before SDL itself is shut down.
GamePads::~GamePads() {
  for (auto& [id, c] : open_) SDL_GameControllerClose(c);
}

bool GamePads::start(const std::filesystem::path& documents) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log::error("pads", "SDL game controllers did not start: ", SDL_GetError());
    return false;
  }
  const std::filesystem::path mappings = documents / "gamecontrollerdb.txt";
  std::error_code ec;
  // The mapping file is optional: a missing one is passed over silently, and an unreadable one is
  // logged but does not make start() fail.
  if (std::filesystem::is_regular_file(mappings, ec)) {
    const int added = SDL_GameControllerAddMappingsFromFile(mappings.c_str());
    if (added < 0)
      log::error("pads", "cannot read the pad mappings in ", mappings.string(), ": ", SDL_GetError());
    else
      log::info("pads", "read ", added, " pad mappings from ", mappings.string());
  }
  return true;
}

void GamePads::open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  // SDL hands out the same controller again with its reference count raised, so this close drops
  // only the extra reference and the stored pointer stays valid.
  if (!open_.emplace(id, c).second) {
    SDL_GameControllerClose(c);  // already open
    return;
  }
  log::info("pads", "pad plugged in: ", SDL_GameControllerName(c));
}

bool GamePads::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // Here which is a device index, while in the removal event below it is an instance id.
      open(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = open_.find(e.cdevice.which); it != open_.end()) {
        SDL_GameControllerClose(it->second);
        open_.erase(it);
        pad_.unplugged();
        log::info("pads", "pad unplugged");
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      PadButton b;
      if (padButton(e.cbutton.button, b)) pad_.button(b, e.type == SDL_CONTROLLERBUTTONDOWN);
      // Unmapped buttons count as handled too, so the caller does not offer them elsewhere.
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      PadAxis a;
      // Scales to about -1 to 1: 32767 gives 1.0, and -32768 falls just below -1. Triggers run
      // from 0 to 1.
      if (padAxis(e.caxis.axis, a)) pad_.axis(a, static_cast<float>(e.caxis.value) / 32767.0f);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace dh::sdl

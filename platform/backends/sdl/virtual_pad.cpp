/*
 * Plays a timed script of button, axis and unplug lines into a virtual SDL joystick. The whole
 * script is read into lines_ before the device is attached and opened; update then walks the list
 * with next_, which only moves forward. The states set here come back to the game as SDL events,
 * so the window's loop calls update before it pumps events in the same pass.
 */
#include "platform/backends/sdl/virtual_pad.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "log/log.hpp"

namespace dh::sdl {
namespace {

struct Named {
  const char* name;
  int index;
};
constexpr std::array<Named, 10> kButtons{{{"a", SDL_CONTROLLER_BUTTON_A},
                                          {"b", SDL_CONTROLLER_BUTTON_B},
                                          {"x", SDL_CONTROLLER_BUTTON_X},
                                          {"y", SDL_CONTROLLER_BUTTON_Y},
                                          {"start", SDL_CONTROLLER_BUTTON_START},
                                          {"back", SDL_CONTROLLER_BUTTON_BACK},
                                          {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
                                          {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
                                          {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
                                          {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN}}};
constexpr std::array<Named, 4> kAxes{{{"leftx", SDL_CONTROLLER_AXIS_LEFTX},
                                      {"lefty", SDL_CONTROLLER_AXIS_LEFTY},
                                      {"lefttrigger", SDL_CONTROLLER_AXIS_TRIGGERLEFT},
                                      {"righttrigger", SDL_CONTROLLER_AXIS_TRIGGERRIGHT}}};

template <size_t N>
int indexOf(const std::array<Named, N>& table, const std::string& name) {
  for (const Named& n : table)
    if (name == n.name) return n.index;
  return -1;
}

}  // namespace

// The handle is closed before its device is detached. Both tests matter: start can fail between
// attaching and opening, and an unplug line has already released the two.
VirtualPad::~VirtualPad() {
  if (joystick_) SDL_JoystickClose(joystick_);
  if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
}

bool VirtualPad::start(const std::filesystem::path& script) {
  std::ifstream in(script);
  if (!in) {
    log::error("pads", "cannot read the virtual pad's script ", script.string());
    return false;
  }
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream words(text);
    Line l{0, "", "", 0};
    // Blank lines and lines that don't begin with a number and a word are dropped here.
    if (!(words >> l.at >> l.what)) continue;
    words >> l.name >> std::ws;
    std::string value;
    words >> value;
    // A button is 1 for "down" and 0 for anything else, a missing word included. An axis value
    // that isn't a number reads as 0.
    l.value = l.what == "axis" ? std::atof(value.c_str()) : value == "down" ? 1 : 0;
    lines_.push_back(l);
  }
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // Sized by SDL's controller enums, so the indexes in kButtons and kAxes serve directly as
  // joystick indexes.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Durnholt virtual pad";
  device_ = SDL_JoystickAttachVirtualEx(&desc);
  if (device_ < 0) {
    log::error("pads", "cannot plug in the virtual pad: ", SDL_GetError());
    return false;
  }
  joystick_ = SDL_JoystickOpen(device_);
  if (!joystick_) {
    log::error("pads", "cannot open the virtual pad: ", SDL_GetError());
    return false;
  }
  // triggers rest at their lowest
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  log::info("pads", "virtual pad plugged in with ", lines_.size(), " script lines");
  return true;
}

void VirtualPad::update(double nowMs) {
  // Lines run in file order, not sorted by time: one stamped 2000 that follows one stamped 2500
  // waits until 2500. The joystick_ test ends the loop after an unplug, so later lines never run.
  for (; next_ < lines_.size() && lines_[next_].at <= nowMs && joystick_; ++next_) {
    const Line& l = lines_[next_];
    if (l.what == "button") {
      if (const int b = indexOf(kButtons, l.name); b >= 0)
        SDL_JoystickSetVirtualButton(joystick_, b, l.value > 0 ? SDL_PRESSED : SDL_RELEASED);
    } else if (l.what == "axis") {
      if (const int a = indexOf(kAxes, l.name); a >= 0) {
        const bool trigger = a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // a trigger's travel 0 to 1 is the joystick's whole range
        const double v = trigger ? l.value * 2 - 1 : l.value;
        // A trigger at 0.75 becomes 0.5 and is sent as 16383; leftx 0.8 is sent as 26213. The
        // clamp keeps larger script values within Sint16.
        SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(std::clamp(v, -1.0, 1.0) * 32767));
      }
    } else if (l.what == "unplug") {
      SDL_JoystickClose(joystick_);
      joystick_ = nullptr;
      SDL_JoystickDetachVirtual(device_);
      device_ = -1;
    }
  }
}

}  // namespace dh::sdl

#pragma once
// Device services: vibration, keep-awake, status bar, opening an address, the network
// connection, quitting. On the desktop vibration is only counted (the tests read it) and the
// status bar does not exist.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/listener_list.hpp"

namespace dh {

// Where the player's progress is kept, in the words of the info screen, which shows the way to
// the online account's recovery code right below them.
inline constexpr std::string_view kProgressOnComputer =
    "Your progress is kept on this computer, in the game's own data folder. Your online account "
    "can go with you by its recovery code:";
inline constexpr std::string_view kProgressInBrowser =
    "Your progress is kept in this browser, for this site only: clearing the site's data erases it. "
    "Your online account can go with you by its recovery code:";

class Device {
 public:
  // How the backend opens an address (SDL_OpenURL in a window; the headless runner only records it).
  void setUrlOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }

  void vibrate() { ++vibrations_; }
  int vibrations() const { return vibrations_; }
  void setKeepAwake(bool on) { keepAwake_ = on; }
  bool keepAwake() const { return keepAwake_; }
  void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
  bool statusBarHidden() const { return statusBarHidden_; }
  bool openUrl(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return opened_; }
  // Which controls the player uses, so screens that explain them show keys or touches: a
  // desktop starts with its keyboard, a phone with its screen; a key pressed or a screen
  // touched (a finger, not a mouse) changes it, and the listeners hear of each change.
  void setKeyboard(bool has);
  bool hasKeyboard() const { return keyboard_; }
  ListenerList::Id addInputKindListener(std::function<void()> fn) { return inputKind_.add(std::move(fn)); }
  void removeInputKindListener(ListenerList::Id id) { inputKind_.remove(id); }
  // The app is interrupted: its window hidden, minimised or out of focus, the phone turned
  // upright. The listeners (the race pauses, the profile is saved) hear of it at once;
  // nothing carries on by itself when the app comes back.
  void interrupt() { interrupted_.tell(); }
  ListenerList::Id addInterruptListener(std::function<void()> fn) { return interrupted_.add(std::move(fn)); }
  void removeInterruptListener(ListenerList::Id id) { interrupted_.remove(id); }
  // Whether the device has a network connection, as far as the backend can tell (a browser
  // knows when it is offline); without a check, the game takes it that it has one.
  void setConnectionCheck(std::function<bool()> check) { connectionCheck_ = std::move(check); }
  bool connected() const { return !connectionCheck_ || connectionCheck_(); }
  // Where the player's progress is kept, in the words the info screen shows: the backend's
  // own (a browser keeps it in the site's storage, which clearing the site's data erases).
  void setProgressPlace(std::string words) { progressPlace_ = std::move(words); }
  const std::string& progressPlace() const { return progressPlace_; }
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  std::function<bool(const std::string&)> opener_;
  std::function<bool()> connectionCheck_;
  std::vector<std::string> opened_;
  std::string progressPlace_{kProgressOnComputer};
  int vibrations_ = 0;
  bool keepAwake_ = false;
  bool statusBarHidden_ = false;
  bool quitRequested_ = false;
  bool keyboard_ = false;
  ListenerList inputKind_, interrupted_;
};

}  // namespace dh

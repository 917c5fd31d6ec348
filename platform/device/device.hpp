#pragma once
// Device services: vibration, keep-awake, status bar, opening an address, the network
// connection, quitting. On the desktop vibration is only counted (the tests read it) and the
// status bar does not exist.
#include <functional>
#include <string>
#include <vector>

namespace dh {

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
  // A desktop has a keyboard (and perhaps a pad): screens that explain the controls show keys.
  void setKeyboard(bool has) { keyboard_ = has; }
  bool hasKeyboard() const { return keyboard_; }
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
  std::string progressPlace_ =
      "Your progress is kept on this computer, in the game's own data folder. Your online account "
      "can go with you: its recovery code is on the driver name screen.";
  int vibrations_ = 0;
  bool keepAwake_ = false;
  bool statusBarHidden_ = false;
  bool quitRequested_ = false;
  bool keyboard_ = false;
};

}  // namespace dh

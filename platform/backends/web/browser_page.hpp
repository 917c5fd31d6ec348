#pragma once
// The page around the game in the browser build. The page's script (web/page.js) turns what
// happens on the page into events the game polls once a browser frame: the browser's back
// gesture or button (a history entry the page keeps pushing back) is the device back key, the
// hidden text box of the on-screen keyboard types into the focused text field, and a hidden
// page flushes the documents folder. The game tells the page when a text field wants the
// keyboard, opens addresses in a new tab and ends on the page when it quits.
#include <string>

#include "platform/platform.hpp"

namespace dh::web {

class BrowserPage {
 public:
  explicit BrowserPage(Platform& platform);

  // The page's address up to its path ("http://192.168.1.5:8088"): the race service serves
  // the page, so the game talks to the origin it came from.
  static std::string origin();
  // The size of the page's view in CSS pixels, for the window.
  static int viewWidth();
  static int viewHeight();

  // Each browser frame, before the game's: the page's events into the game.
  void poll();
  // The page was hidden or the phone turned upright: the page calls in at once, since a
  // hidden page may run no frame before it is killed.
  void interrupted();
  // The game has quit: the page says so.
  void gameEnded();

 private:
  void apply(const std::string& event);
  Platform& platform_;
  bool keyboardShown_ = false;
};

}  // namespace dh::web

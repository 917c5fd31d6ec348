#pragma once
// Input from the backend (window or headless runner): touches, taps, device keys and typed
// text. Events are queued as they arrive and dispatched at the start of the next frame.
// Taps and a finger's "began" are hit-tested top-down on the stage; the finger's later
// phases follow its touch focus. Device keys go to the newest modal layer that takes them
// (an open alert, a view over the game), otherwise to the game's key handler.
#include <deque>
#include <functional>
#include <string>
#include <variant>

#include "platform/display/stage.hpp"
#include "platform/input/focus_navigator.hpp"
#include "platform/input/touch_focus.hpp"

namespace dh {

// Device keys by the names the game compares: "back", "menu", "volumeUp", "volumeDown".
// A desktop adds its keyboard and gamepad under names of their own: "left", "right", "up",
// "down", "tab", "backtab" (tab with shift), "enter", "space", the letters "a" to "z" by
// their place on the keyboard, and the pad's "padLeft", "padRight", "padUp", "padDown",
// "padA", "padX", "padY", "padStart", "padThrottle" (right trigger) and "padBrake" (left
// trigger); the pad's B button is the device's "back".
struct KeyEvent {
  std::string keyName;
  std::string phase = "down";  // "down" or "up"
  bool repeat = false;         // a held key repeating its "down"
};

// What receives typed text: the focused text field.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void replaceText(const std::string& text) = 0;
  virtual void appendText(const std::string& utf8) = 0;
  virtual void backspace() = 0;
  virtual void submit() = 0;
  // What a phone's keyboard or an input method is composing, shown after the text until it
  // is committed (through appendText) or dropped (an empty composition).
  virtual void compose(const std::string& /*utf8*/) {}
};

class Input {
 public:
  explicit Input(Stage& stage) : stage_(stage), navigator_(stage) {
    navigator_.setPlaying([this] { return playingTakers_ > 0; });
  }

  void pushTouch(const TouchEvent& e) { queue_.emplace_back(e); }
  void pushTap(const TapEvent& e) { queue_.emplace_back(e); }
  void pushKey(const KeyEvent& e) { queue_.emplace_back(e); }

  // The handler of device keys; it answers whether the key was handled. An unhandled key is
  // left to the device (on the desktop nothing happens).
  void setKeyHandler(std::function<bool(const KeyEvent&)> handler) { keyHandler_ = std::move(handler); }
  // A modal layer takes the device keys while it is open: its taker answers whether it took
  // the key, and a key it took reaches nothing beneath it. The newest taker asks first.
  // Keys no taker takes go to the focus navigator, then to the key handler.
  using KeyTaker = std::function<bool(const KeyEvent&)>;
  // A taker that plays by keys (the race's driving keys) rather than closing a layer: while
  // one is there the focus stays hidden until the player asks for it, and each key it takes
  // hides it again, so no highlight sits over the race.
  enum class TakerUse { Layer, Playing };
  long addKeyTaker(KeyTaker taker, TakerUse use = TakerUse::Layer);
  void removeKeyTaker(long id);
  // The taker of a modal layer that the back key closes (as its cancelling button would);
  // it takes the menu key too, so nothing beneath acts while the layer is open.
  static KeyTaker backKeyCloses(std::function<void()> close);
  FocusNavigator& focusNavigator() { return navigator_; }
  // Listeners that see every touch after the objects have (the race's multitouch bookkeeping).
  long addTouchListener(std::function<void(const TouchEvent&)> fn);
  void removeTouchListener(long id);
  const TouchFocus& touchFocus() const { return touchFocus_; }

  void setTextFocus(TextSink* sink) { focus_ = sink; }
  TextSink* textFocus() const { return focus_; }
  void clearTextFocus(TextSink* sink) {
    if (focus_ == sink) focus_ = nullptr;
  }

  // Delivers every queued event; returns how many there were.
  size_t dispatchQueued();
  bool pending() const { return !queue_.empty(); }
  long lastKeyHandled() const { return keysHandled_; }

 private:
  void dispatch(const TouchEvent& e);
  void dispatch(const TapEvent& e);
  void dispatch(const KeyEvent& e);
  Stage& stage_;
  std::deque<std::variant<TouchEvent, TapEvent, KeyEvent>> queue_;
  std::function<bool(const KeyEvent&)> keyHandler_;
  struct Listener {
    long id;
    std::function<void(const TouchEvent&)> fn;
  };
  std::vector<Listener> touchListeners_;
  long nextListener_ = 1;
  TouchFocus touchFocus_;
  struct Taker {
    long id;
    KeyTaker take;
    TakerUse use;
  };
  std::vector<Taker> keyTakers_;  // oldest first
  int playingTakers_ = 0;
  long nextKeyTaker_ = 1;
  FocusNavigator navigator_;
  TextSink* focus_ = nullptr;
  long keysHandled_ = 0;
};

}  // namespace dh

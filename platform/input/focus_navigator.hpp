#pragma once
// Playing without a mouse: a visible focus moves among the buttons of whatever is on screen,
// and a confirm key taps the focused one. A button is any object with a tap handler that a tap
// at its centre would reach: visible, not at opacity 0, inside the content area, not dimmed to
// the house's 0.5 (a control that cannot act) and not covered by another object that takes
// taps there (an open alert covers the screen beneath it). Nothing in the scenes takes part;
// the focus finds the buttons in the display tree.
//
// Keys: "tab" / "backtab" step through the buttons in reading order (rows top to bottom, left
// to right within a row), going round at the ends; "left", "right", "up", "down" and the pad's
// "padLeft" ... "padDown" move to the nearest button that way, or step in reading order when
// none lies that way; "enter" and "padA" tap the focused button. The first of these keys shows
// the focus on the first button; a touch hides it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/stage.hpp"

namespace dh {

struct KeyEvent;

class FocusNavigator {
 public:
  explicit FocusNavigator(Stage& stage) : stage_(stage) {}

  // The group the highlight is drawn in (a layer above everything else).
  void showIn(Group& layer);
  // Whether anything on the screen is still on its way (a transition running or waiting).
  void setMoving(std::function<bool()> moving) { moving_ = std::move(moving); }
  // Takes the navigation keys; answers whether it took this one.
  bool onKey(const KeyEvent& e);
  // Once a frame: the highlight follows its button, and hides when the button is gone.
  void update();
  // The player used a finger or the mouse: the highlight goes until the next navigation key.
  void hide();
  // The player plays by keys (drives): the highlight goes, and comes back by itself on the
  // next screen where nothing plays by keys.
  void rest();
  // Whether the screen is being played by keys: then a lost focus does not come back by itself.
  void setPlaying(std::function<bool()> playing) { playing_ = std::move(playing); }

  // The focused button, or nullptr when the focus is hidden or its button has gone.
  Node* focused() const;
  // The buttons of the screen in reading order.
  std::vector<Node*> buttons() const;

  // Where a button lies in the content area: its axis-aligned bounds.
  struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Point centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
  };
  static bool contentBox(const Node& node, Box& out);

 private:
  enum class Way { Left, Right, Up, Down };
  void focus(Node* node);
  void step(int by);
  void move(Way way);
  void press();
  bool leaveUnpressable(Node& n, const Box& b);
  Node* uncovered();

  Stage& stage_;
  Group* highlight_ = nullptr;
  Node* focused_ = nullptr;
  std::weak_ptr<void> focusedLife_;
  bool shown_ = false;     // the highlight is wanted on focused_
  bool keyboard_ = false;  // the player is using keys: a lost focus comes back
  int lostFrames_ = 0;     // frames the screen's buttons have stood still since the focus was lost
  struct Covered {
    Node* node;
    std::weak_ptr<void> life;
  };
  std::vector<Covered> covered_;  // buttons dialogs were opened over, the newest last
  std::vector<Node*> lastButtons_;
  std::vector<float> lastBoxes_;
  std::function<bool()> moving_;
  std::function<bool()> playing_;
};

}  // namespace dh

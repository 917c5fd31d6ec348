#pragma once
// The native dialogs, drawn in the game's own style: modal alerts with one or two buttons,
// the activity indicator (takes every touch; device keys still act) and one-line text fields.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "platform/motion/frame_clock.hpp"

namespace dh {

struct AlertInfo {
  std::string title, message;
  std::vector<std::string> buttons;
};

class Native {
 public:
  Native(Stage& stage, Group& layer, FrameClock& clock, Input& input);
  ~Native();

  // onComplete gets the 1-based index of the button pressed. A second alert waits behind the first.
  // While an alert is shown the device back key presses its cancelling button, the last one
  // ("Cancel" in every two-button alert of the game), and reaches nothing beneath.
  void showAlert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                 std::function<void(int)> onComplete = {});
  std::optional<AlertInfo> currentAlert() const;
  // Presses the button with that label of the alert shown; false when there is none.
  bool pressAlertButton(const std::string& label);

  void setActivityIndicator(bool on);
  bool activityIndicatorShown() const { return indicator_ != nullptr; }

 private:
  struct Pending {
    AlertInfo info;
    std::function<void(int)> onComplete;
  };
  void present();
  void close(int index);
  Stage& stage_;
  Group& layer_;
  FrameClock& clock_;
  Input& input_;
  long keyTaker_ = 0;
  std::vector<Pending> alerts_;  // front is shown
  Group* alertView_ = nullptr;
  Group* indicator_ = nullptr;
  ListenerId spin_ = 0;
};

// A one-line text field. The player taps it to type; the headless runner types into the
// focused field. onInput gets the phases "began", "editing" and "submitted". What a phone's
// keyboard is composing shows after the text, underlined, before it is committed. Text wider than
// the box never spills out: while typing the end stays in view, where the caret is; at rest
// the text reads from its start, cut with "...".
class TextField : public Group, public TextSink {
 public:
  // textSize 0: half the height.
  TextField(Stage& stage, Input& input, float width, float height, float textSize = 0, bool bold = false);
  ~TextField() override;
  std::string text() const { return text_; }
  void setText(const std::string& text);
  void setPlaceholder(const std::string& placeholder);
  void focus();
  // Puts the keyboard away.
  void blur();
  bool focused() const;
  std::function<void(const std::string& phase, const std::string& text)> onInput;

  void replaceText(const std::string& text) override;
  void appendText(const std::string& utf8) override;
  void backspace() override;
  void submit() override;
  void compose(const std::string& utf8) override;
  const char* kind() const override { return "textfield"; }

 private:
  void refresh();
  Stage& stage_;
  Input& input_;
  Text* label_;
  Rect* caret_;
  Rect* composedLine_;  // under the part being composed
  std::string text_, placeholder_, composing_;
  float width_;
  TextStyle style_;
};

}  // namespace dh

#pragma once
// The one-line name field of the online screens. It takes the typed text like the platform's
// field (the keyboard, or the headless runner's "type" and "submit"), in the bold system font,
// and when the name is wider than the box it shows the end being typed, as a phone's field
// scrolls with its caret, so no text ever spills out of the box.
#include <functional>
#include <string>

#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"

namespace dh::online {

class NameField : public Group, public TextSink {
 public:
  NameField(Stage& stage, Input& input, float width, float height, float textSize);
  ~NameField() override;

  std::string text() const { return text_; }
  void setText(const std::string& text);
  void setPlaceholder(const std::string& placeholder);
  void focus();
  // Puts the keyboard away.
  void blur();
  bool focused() const { return input_.textFocus() == this; }
  // The phases "began", "editing" and "submitted", as the platform's field reports them.
  std::function<void(const std::string& phase, const std::string& text)> onInput;

  void replaceText(const std::string& text) override;
  void appendText(const std::string& utf8) override;
  void backspace() override;
  void submit() override;
  const char* kind() const override { return "textfield"; }

 private:
  void refresh();
  Stage& stage_;
  Input& input_;
  Text* label_;
  Rect* caret_;
  std::string text_, placeholder_;
  float width_, textSize_;
};

}  // namespace dh::online

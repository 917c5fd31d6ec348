/*
 * Keeps a typed string and draws it as a box, a label and a caret. A tap takes the text focus of
 * Input, and typed keys then come in through appendText and backspace, which both end in
 * replaceText. That redraws and reports "editing", while setText redraws without a report. refresh
 * works out label and caret from the text, the placeholder and the focus, so it must run after a
 * change to one of them.
 */
#include "online/ui/name_field.hpp"

#include "online/ui/text_helpers.hpp"
#include "platform/display/canvas.hpp"
#include "platform/native/widgets.hpp"

namespace dh::online {
namespace {

constexpr float kInset = 8;
constexpr Color kInk{0.1f, 0.1f, 0.1f, 1};
constexpr Color kHint{0.5f, 0.5f, 0.5f, 1};

// Drops the first UTF-8 character.
std::string dropFirst(const std::string& s) {
  // Starting at 1 drops the lead byte, and the loop adds its continuation bytes: for C3 A9 61 cut
  // ends at 2 and 61 remains. The string must not be empty, or substr throws.
  size_t cut = 1;
  while (cut < s.size() && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) ++cut;
  return s.substr(cut);
}

}  // namespace

NameField::NameField(Stage& stage, Input& input, float width, float height, float textSize)
    : stage_(stage), input_(input), width_(width), textSize_(textSize) {
  Rect* box = stage.newRect(*this, 0, 0, width, height, {0.97f, 0.96f, 0.93f, 1});
  box->stroke = widgets::kPanelEdge;
  box->strokeWidth = 2;
  box->cornerRadius = 4;
  label_ = stage.newText(*this, "", -width / 2 + kInset, 0, textSize, Anchor::Left, kInk);
  label_->setStyle({textSize, kInk, true});
  caret_ = stage.newRect(*this, 0, 0, 1.5f, textSize * 1.2f, kInk);
  caret_->isVisible = false;
  onTap = [this](const TapEvent&) { focus(); };
  name = "textfield";
}

NameField::~NameField() {
  // Input holds a pointer to the focused field, so it has to let go before this one is destroyed.
  input_.clearTextFocus(this);
}

void NameField::setText(const std::string& text) {
  text_ = text;
  refresh();
}

void NameField::setPlaceholder(const std::string& placeholder) {
  placeholder_ = placeholder;
  refresh();
}

void NameField::focus() {
  if (focused()) return;
  input_.setTextFocus(this);
  refresh();
  if (onInput) onInput("began", text_);
}

void NameField::blur() {
  input_.clearTextFocus(this);
  refresh();
}

void NameField::replaceText(const std::string& text) {
  text_ = text;
  refresh();
  if (onInput) onInput("editing", text_);
}

void NameField::appendText(const std::string& utf8) {
  replaceText(text_ + utf8);
}

void NameField::backspace() {
  if (text_.empty()) return;
  // Steps back over continuation bytes to the lead byte, so a whole character goes: 61 C3 A9
  // starts at 2, stops at 1 and leaves 61.
  size_t cut = text_.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
  replaceText(text_.substr(0, cut));
}

void NameField::submit() {
  if (onInput) onInput("submitted", text_);
}

void NameField::refresh() {
  const bool showPlaceholder = text_.empty() && !placeholder_.empty();
  std::string shown = showPlaceholder ? placeholder_ : text_;
  const float room = width_ - 2 * kInset - 4;
  TextStyle style{textSize_, kInk, true};
  TextMeasure& measure = stage_.textMeasure();
  if (measure.measure(shown, style).x > room) {
    if (focused()) {
      // While typing, the end of the name stays in view, where the caret is.
      while (!shown.empty() && measure.measure(shown, style).x > room) shown = dropFirst(shown);
    } else {
      // At rest the name reads from its start.
      shown = fitText(measure, shown, style, room);
    }
  }
  label_->setText(shown);
  label_->setColor(showPlaceholder ? kHint : kInk);
  caret_->isVisible = focused();
  // Needs the label's new text, whose width it reads. Over a placeholder the caret stands at the
  // start, where typing will begin.
  caret_->x = -width_ / 2 + kInset + (showPlaceholder ? 0 : label_->width()) + 1;
}

}  // namespace dh::online

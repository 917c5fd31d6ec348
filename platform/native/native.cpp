/*
 * Draws modal alerts, a busy wheel and an editable text field on the stage. Alerts form a queue
 * with the front one on screen; a button tap, the back key and a press by label all end in the
 * same close, which shows the next alert and then reports the 1-based button index. A text field
 * keeps its committed text apart from text still being composed. Its redraw reads the focus from
 * Input, so the focus has to change before the redraw.
 */
#include "platform/native/native.hpp"

#include <algorithm>

#include "platform/display/text_fit.hpp"
#include "platform/native/widgets.hpp"

namespace dh {

Native::Native(Stage& stage, Group& layer, FrameClock& clock, Input& input)
    : stage_(stage), layer_(layer), clock_(clock), input_(input) {}

// Both registrations hold pointers to this object or its nodes, so they are taken back here; an id
// of 0 means none is registered.
Native::~Native() {
  if (spin_) clock_.removeFrameListener(spin_);
  if (keyTaker_) input_.removeKeyTaker(keyTaker_);
}

void Native::showAlert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                       std::function<void(int)> onComplete) {
  // With at least one button there is always an index to answer with.
  if (buttons.empty()) buttons.push_back("OK");
  alerts_.push_back({{title, message, std::move(buttons)}, std::move(onComplete)});
  // Only an alert that finds the queue empty is drawn here; a later one waits until close reaches
  // it.
  if (alerts_.size() == 1) present();
}

std::optional<AlertInfo> Native::currentAlert() const {
  if (alerts_.empty()) return std::nullopt;
  return alerts_.front().info;
}

// Only an exact label counts, and the first match wins; the second of two buttons gives 2.
bool Native::pressAlertButton(const std::string& label) {
  if (alerts_.empty()) return false;
  const auto& b = alerts_.front().info.buttons;
  auto it = std::find(b.begin(), b.end(), label);
  if (it == b.end()) return false;
  close(static_cast<int>(it - b.begin()) + 1);
  return true;
}

void Native::present() {
  const AlertInfo& info = alerts_.front().info;
  // The back key answers as the last button: 2 for an alert with two buttons, 1 for an alert with
  // one.
  const int cancelling = static_cast<int>(info.buttons.size());
  keyTaker_ = input_.addKeyTaker(Input::backKeyCloses([this, cancelling] { close(cancelling); }));
  alertView_ = stage_.newGroup(layer_);
  alertView_->name = "alert";
  widgets::modalShade(stage_, *alertView_, 0.55f);
  const auto lines = widgets::wrap(stage_.textMeasure(), info.message, 12, 290);
  const float lineH = 16;
  // The panel grows with the wrapped message: three lines give 110 + 48 = 158.
  const float h = 110 + lineH * static_cast<float>(lines.size());
  const float cx = kContentWidth / 2, cy = kContentHeight / 2;
  widgets::panel(stage_, *alertView_, cx, cy, 330, h);
  float y = cy - h / 2 + 24;
  Text* title = stage_.newText(*alertView_, info.title, cx, y, 16);
  TextStyle ts = title->style();
  ts.bold = true;
  ts.color = {1.0f, 0.78f, 0.35f, 1};
  title->setStyle(ts);
  y += 28;
  for (const auto& line : lines) {
    stage_.newText(*alertView_, line, cx, y, 12, Anchor::Centre, {0.93f, 0.93f, 0.9f, 1});
    y += lineH;
  }
  const size_t n = info.buttons.size();
  const float bw = n == 1 ? 140 : 120, by = cy + h / 2 - 28;
  for (size_t i = 0; i < n; ++i) {
    // The row is centred on cx: two buttons of width 120 sit at cx - 68 and cx + 68, with a gap of
    // 16 between them.
    const float bx = n == 1 ? cx : cx + (static_cast<float>(i) - (static_cast<float>(n) - 1) / 2) * (bw + 16);
    const int index = static_cast<int>(i) + 1;
    widgets::button(stage_, *alertView_, info.buttons[i], bx, by, bw, 32,
                    i == 0 ? widgets::kButton : widgets::kButtonSecondary, [this, index] { close(index); });
  }
}

void Native::close(int index) {
  if (alerts_.empty()) return;
  // Moved out before the erase destroys its entry, and called last: an alert shown from the
  // callback then finds the answered one gone, and is drawn at once if no other waits.
  auto done = std::move(alerts_.front().onComplete);
  alerts_.erase(alerts_.begin());
  input_.removeKeyTaker(keyTaker_);
  keyTaker_ = 0;
  if (alertView_) alertView_->removeSelf();
  alertView_ = nullptr;
  if (!alerts_.empty()) present();
  if (done) done(index);
}

void Native::setActivityIndicator(bool on) {
  // Calls are not counted: a single off ends any number of ons.
  if (on == (indicator_ != nullptr)) return;
  if (!on) {
    indicator_->removeSelf();
    indicator_ = nullptr;
    // The listener holds a raw pointer to the wheel, so it goes together with the group, before
    // another frame can run it.
    clock_.removeFrameListener(spin_);
    spin_ = 0;
    return;
  }
  indicator_ = stage_.newGroup(layer_);
  indicator_->name = "activity";
  widgets::modalShade(stage_, *indicator_, 0.35f);
  Group* wheel = stage_.newGroup(*indicator_);
  wheel->x = kContentWidth / 2, wheel->y = kContentHeight / 2;
  for (int i = 0; i < 12; ++i) {
    Group* arm = stage_.newGroup(*wheel);
    arm->rotation = static_cast<float>(i) * 30;
    stage_.newRect(*arm, 0, -16, 4, 10, {1, 1, 1, 0.25f + 0.75f * static_cast<float>(i) / 11});
  }
  // At 30 frames a second, 12 degrees a frame make one full turn a second.
  spin_ = clock_.addFrameListener([wheel] { wheel->rotation += 12; });
}

namespace {
constexpr float kFieldInset = 8;
constexpr Color kInk{0.1f, 0.1f, 0.1f, 1};
constexpr Color kHint{0.5f, 0.5f, 0.5f, 1};
}  // namespace

TextField::TextField(Stage& stage, Input& input, float width, float height, float textSize, bool bold)
    : stage_(stage), input_(input), width_(width) {
  // A text size of 0 or less means half the field's height.
  style_ = {textSize > 0 ? textSize : height * 0.5f, kInk, bold};
  Rect* box = stage.newRect(*this, 0, 0, width, height, {0.97f, 0.96f, 0.93f, 1});
  box->stroke = widgets::kPanelEdge;
  box->strokeWidth = 2;
  box->cornerRadius = 4;
  label_ = stage.newText(*this, "", -width / 2 + kFieldInset, 0, style_.size, Anchor::Left, kInk);
  label_->setStyle(style_);
  caret_ = stage.newRect(*this, -width / 2 + kFieldInset, 0, 1.5f, style_.size * 1.2f, kInk);
  caret_->isVisible = false;
  composedLine_ = stage.newRect(*this, 0, style_.size * 0.62f, 0, 1, kInk);
  composedLine_->isVisible = false;
  onTap = [this](const TapEvent&) { focus(); };
  name = "textfield";
}

// Input knows the focused field by its pointer, which must not outlive the field.
TextField::~TextField() {
  input_.clearTextFocus(this);
}

// Changes the text without telling onInput, and leaves a composition in progress as it is.
void TextField::setText(const std::string& text) {
  text_ = text;
  refresh();
}

void TextField::setPlaceholder(const std::string& placeholder) {
  placeholder_ = placeholder;
  refresh();
}

void TextField::focus() {
  // Tapping a field that already has the focus does not report "began" again.
  if (focused()) return;
  input_.setTextFocus(this);
  refresh();
  if (onInput) onInput("began", text_);
}

void TextField::blur() {
  input_.clearTextFocus(this);
  composing_.clear();
  refresh();
}

bool TextField::focused() const {
  return input_.textFocus() == this;
}

// Ends any composition as well, so committed text takes the place of the composed text instead of
// showing beside it.
void TextField::replaceText(const std::string& text) {
  text_ = text;
  composing_.clear();
  refresh();
  if (onInput) onInput("editing", text_);
}

void TextField::appendText(const std::string& utf8) {
  replaceText(text_ + utf8);
}

void TextField::backspace() {
  if (text_.empty()) return;
  replaceText(text_.substr(0, text_.size() - utf8LengthBefore(text_, text_.size())));
}

// Each call replaces the whole composed part; text_ is untouched and onInput hears nothing until
// text is committed.
void TextField::compose(const std::string& utf8) {
  composing_ = utf8;
  refresh();
}

void TextField::submit() {
  if (onInput) onInput("submitted", text_);
}

void TextField::refresh() {
  const bool showPlaceholder = text_.empty() && composing_.empty() && !placeholder_.empty();
  const std::string whole = showPlaceholder ? placeholder_ : text_ + composing_;
  // A field 200 wide leaves 200 - 16 - 4 = 180 for its text.
  const float room = width_ - 2 * kFieldInset - 4;
  TextMeasure& measure = stage_.textMeasure();
  label_->setText(focused() && !showPlaceholder ? fitTail(measure, whole, style_, room)
                                                : fitText(measure, whole, style_, room));
  label_->setColor(showPlaceholder ? kHint : kInk);
  caret_->isVisible = focused();
  // Behind a placeholder the caret stays at the left inset, where typed text will begin.
  const float end = -width_ / 2 + kFieldInset + (showPlaceholder ? 0 : label_->width());
  caret_->x = end + 1;
  // The composed part is the end of what shows (the field keeps its end in view while typing).
  const float composedWidth = std::min(measure.measure(composing_, style_).x, label_->width());
  composedLine_->isVisible = !composing_.empty();
  composedLine_->width = composedWidth;
  // The line is placed by its centre, so it spans from end - composedWidth to end; capping its
  // width at the label's keeps it under the visible text when the label was cut to fit.
  composedLine_->x = end - composedWidth / 2;
}

}  // namespace dh

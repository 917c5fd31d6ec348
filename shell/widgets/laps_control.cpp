/*
 * Shows a lap count between two buttons and writes each accepted change straight to the profile.
 * Both buttons go through step(), which checks the range, stores and saves, then has show() redraw
 * the number and the dimming from laps_.
 */
#include "shell/widgets/laps_control.hpp"

#include <algorithm>
#include <cmath>

#include "platform/platform.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"
#include "shell/profile.hpp"

namespace dh::widgets {

namespace {
constexpr float kLabelAbove = 42;  // label centre above the panel's centre
constexpr float kRowBelow = 22;    // buttons and number below it
constexpr float kButtonOffset = 52;
constexpr float kDimmed = 0.5f;
constexpr Color kLapsColour{1, 0.84f, 0.3f, 1};
}  // namespace

// key_ refers to the caller's key object rather than a copy, so that object must outlive the
// control.
LapsControl::LapsControl(AppContext& ctx, Group& parent, LapsControlDef def) : ctx_(ctx), key_(*def.key) {
  // A stored value outside the range (never written by a screen) is shown at the nearest limit.
  laps_ = ctx.profile().whole(key_);

  Stage& stage = ctx.platform.stage;
  const Point c = def.centre;
  stage.newImage(parent, "images/carbg.png", kLapsPanelWidth, kLapsPanelHeight, c.x, c.y);
  stage.newImage(parent, def.labelImage, 160, 40, c.x, c.y - kLabelAbove);
  const float rowY = c.y + kRowBelow;
  down_ = furniture::button(
      ctx, parent, "butdown", {c.x - kButtonOffset, rowY}, [this] { down(); }, furniture::kSmallButton,
      furniture::kSmallButton);
  up_ = furniture::button(
      ctx, parent, "butup", {c.x + kButtonOffset, rowY}, [this] { up(); }, furniture::kSmallButton,
      furniture::kSmallButton);
  text_ = stage.newText(parent, "", c.x, rowY, 30, Anchor::Centre, kLapsColour);
  text_->name = "laps";
  text_->setStyle({.size = 30, .color = kLapsColour, .bold = true});
  // Comes last because show() writes to the text and both buttons, which are null until built.
  show();
}

void LapsControl::up() {
  step(+1);
}
void LapsControl::down() {
  step(-1);
}

void LapsControl::step(int by) {
  const int next = laps_ + by;
  // This check is what makes a dimmed button do nothing, as dimming changes only its alpha. At 30,
  // up gives 31 and returns before anything is saved.
  if (next < kMinLaps || next > kMaxLaps) return;
  laps_ = next;
  Profile profile = ctx_.profile();
  profile.set(key_, laps_);
  profile.save();
  show();
}

void LapsControl::show() {
  text_->setText(std::to_string(laps_));
  up_->alpha = laps_ >= kMaxLaps ? kDimmed : 1.0f;
  down_->alpha = laps_ <= kMinLaps ? kDimmed : 1.0f;
}

}  // namespace dh::widgets

/*
 * Counts the amounts of a list of reward lines into a coin panel, one step a frame. The count-up
 * keeps the state: the current line, what is left of it and the coins shown so far; a line only
 * draws the number it is handed. start() registers step() as a frame listener, and finish() or
 * stop() takes it off again. Lines and panel are held by pointer and reference, so they must
 * outlive the counting.
 */
#include "shell/widgets/coin_countup.hpp"

#include "platform/display/text_fit.hpp"
#include "platform/platform.hpp"
#include "shell/app_context.hpp"
#include "shell/shared_functions.hpp"

namespace dh::widgets {

namespace {
constexpr double kStep = 100;
constexpr double kOddRemainder = 50;
constexpr float kAmountBelowLabel = 18;
constexpr float kAmountRightOfCentre = 20;
constexpr float kCoinRightOfAmount = 14;
constexpr float kCoinSize = 20;
}  // namespace

RewardLine::RewardLine(AppContext& ctx, Group& parent, const std::string& label, double amount,
                       Point labelCentre, float labelWidth)
    : amount_(amount) {
  Stage& stage = ctx.platform.stage;
  label_ = stage.newText(parent, label, labelCentre.x, labelCentre.y, 14);
  // The fitting measures with the text's own style, so the text is made first and only its size
  // replaced.
  TextStyle style = label_->style();
  style.size = fittingSize(stage.textMeasure(), label, style, labelWidth, 8);
  label_->setStyle(style);
  const float amountRight = labelCentre.x + kAmountRightOfCentre;
  const float amountY = labelCentre.y + kAmountBelowLabel;
  amountText_ = stage.newText(parent, comma_value(amount), amountRight, amountY, 17, Anchor::Right);
  stage.newImage(parent, "images/coin.png", kCoinSize, kCoinSize, amountRight + kCoinRightOfAmount, amountY);
}

void RewardLine::showAmount(double shown) {
  amountText_->setText(comma_value(shown));
}

CoinCountUp::CoinCountUp(AppContext& ctx, furniture::CoinPanel& panel, double coinsBefore,
                         std::vector<RewardLine*> lines)
    : CoinCountUp(ctx, panel, coinsBefore, std::move(lines), Options{}) {}

CoinCountUp::CoinCountUp(AppContext& ctx, furniture::CoinPanel& panel, double coinsBefore,
                         std::vector<RewardLine*> lines, Options options)
    : ctx_(ctx), panel_(panel), lines_(std::move(lines)), options_(options), shown_(coinsBefore) {
  // Only the first line is loaded here; step() loads each later one when the line before it is
  // done.
  if (!lines_.empty()) remaining_ = lines_.front()->amount();
}

// The listener's lambda holds this, so it must not stay registered once the object is gone. The
// beep is not stopped here; stop() does that.
CoinCountUp::~CoinCountUp() {
  if (listener_) ctx_.platform.clock.removeFrameListener(listener_);
}

void CoinCountUp::start() {
  // A second call while running must not register a second listener, which would double the pace.
  // After stop() a new start() carries on from the line and remainder reached.
  if (listener_ || finished_) return;
  bool paying = false;
  for (const RewardLine* line : lines_) paying = paying || line->amount() > 0;
  if (paying || options_.beepWhenNothingToPay) ctx_.playSound(SharedSound::BeepSound, options_.beepChannel);
  listener_ = ctx_.platform.clock.addFrameListener([this] { step(); });
}

void CoinCountUp::stop() {
  ctx_.platform.audio.stop(options_.beepChannel);
  if (listener_) ctx_.platform.clock.removeFrameListener(listener_);
  listener_ = 0;
}

void CoinCountUp::step() {
  if (finished_) return;
  if (current_ >= lines_.size()) {
    finish();
    return;
  }
  RewardLine& line = *lines_[current_];
  if (remaining_ > 0) {
    remaining_ -= kStep;
    shown_ += kStep;
    // 250 takes two frames: 150 left, then 50, which is folded in at once.
    if (remaining_ == kOddRemainder) {
      // The last 50 go in with the last 100.
      shown_ += kOddRemainder;
      remaining_ = 0;
    }
    // A line that does not end on a whole step never shows less than nothing.
    if (remaining_ < 0) {
      // remaining_ is negative here, so adding it takes back the excess: 130 leaves 30, then -70,
      // and the second frame adds 100 - 70 = 30.
      shown_ += remaining_;
      remaining_ = 0;
    }
    line.showAmount(remaining_);
    panel_.update(shown_);
    if (remaining_ > 0) return;
    line.showAmount(line.amount());
  }
  // The line is done (or was empty): the next one counts from the next frame.
  ++current_;
  if (current_ >= lines_.size()) {
    finish();
    return;
  }
  remaining_ = lines_[current_]->amount();
}

void CoinCountUp::finish() {
  finished_ = true;
  ctx_.platform.audio.stop(options_.beepChannel);
  if (listener_) ctx_.platform.clock.removeFrameListener(listener_);
  listener_ = 0;
}

}  // namespace dh::widgets

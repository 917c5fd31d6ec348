#pragma once
// The reward lines of the results screens and the coin count-up that runs the paid coins
// into the coin panel, one step of 100 a frame.
//
//   widgets::RewardLine payout(ctx, view, "1st Place Payout:", 2000, {125, 122});
//   widgets::CoinCountUp countUp(ctx, coins, coinsBefore, {&payout, &lap, &difficulty});
//   countUp.start();   // beep on channel 4 while "SoundOn"; one step each frame
//   countUp.stop();    // on leaving: beep stopped, no more steps
//
// Each line counts down from its full amount while the coin panel counts up by the same;
// a line that reaches 0 shows its full amount again and hands over to the next line on the
// next frame (an empty line takes one frame). A remainder of 50 (a medium difficulty bonus
// of 750 or 250) is added in the same frame as the last 100. After the last line the beep
// stops and the panel shows coinsBefore plus every line's amount.
#include <string>
#include <vector>

#include "platform/display/stage.hpp"
#include "platform/motion/frame_clock.hpp"
#include "shell/furniture.hpp"

namespace dh {
struct AppContext;
}

namespace dh::widgets {

// A label (size 14) above its amount (size 17, thousands separators) and a coin icon. The
// amount's right end is at x + 20 and the coin just right of it, so the coin stays put
// while the number changes.
inline constexpr float kRewardLabelWidth = 190;

class RewardLine {
 public:
  // The label is drawn smaller where it would be wider than labelWidth (its panel's inside).
  RewardLine(AppContext& ctx, Group& parent, const std::string& label, double amount, Point labelCentre,
             float labelWidth = kRewardLabelWidth);
  double amount() const { return amount_; }
  void showAmount(double shown);
  Text* label() const { return label_; }
  Text* amountText() const { return amountText_; }

 private:
  double amount_;
  Text* label_;
  Text* amountText_;
};

class CoinCountUp {
 public:
  struct Options {
    int beepChannel = 4;               // the championship final beeps on 5
    bool beepWhenNothingToPay = true;  // the online screens play no beep when every line is 0
  };

  CoinCountUp(AppContext& ctx, furniture::CoinPanel& panel, double coinsBefore,
              std::vector<RewardLine*> lines);
  CoinCountUp(AppContext& ctx, furniture::CoinPanel& panel, double coinsBefore,
              std::vector<RewardLine*> lines, Options options);
  ~CoinCountUp();
  CoinCountUp(const CoinCountUp&) = delete;
  CoinCountUp& operator=(const CoinCountUp&) = delete;

  // Starts the beep (while "SoundOn") and registers the per-frame step.
  void start();
  // Stops the beep's channel and removes the per-frame step; what leaving the screen does.
  void stop();
  bool finished() const { return finished_; }
  double shownCoins() const { return shown_; }
  // One frame's step; the frame listener calls it.
  void step();

 private:
  void finish();
  AppContext& ctx_;
  furniture::CoinPanel& panel_;
  std::vector<RewardLine*> lines_;
  Options options_;
  double shown_;
  size_t current_ = 0;
  double remaining_ = 0;
  bool finished_ = false;
  ListenerId listener_ = 0;
};

}  // namespace dh::widgets

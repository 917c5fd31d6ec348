#pragma once
// The furniture most menu screens share: the background that also fills the letterbox
// margins, the title, the coin panel and the 180 x 60 buttons.
#include <functional>
#include <string>

#include "platform/display/stage.hpp"

namespace dh {

struct AppContext;

namespace furniture {

inline constexpr float kButtonWidth = 180, kButtonHeight = 60, kSmallButton = 60;
inline constexpr Point kBackPosition{120, 280};
inline constexpr Point kForwardPosition{360, 280};

// "images/bg.png", 600 x 400, centred on the content area.
Image* background(AppContext& ctx, Group& parent);
// "images/title" + word + ".png", 450 x 100, at (240, 70).
Image* title(AppContext& ctx, Group& parent, const std::string& word);
// An image "images/" + name + ".png" that calls onTap when tapped.
Image* button(AppContext& ctx, Group& parent, const std::string& name, Point at, std::function<void()> onTap,
              float width = kButtonWidth, float height = kButtonHeight);

// The Back button at (120, 280); the device back key is given the same action, as on every
// screen that has a Back button.
Image* backButton(AppContext& ctx, Group& parent, std::function<void()> action);

// The coin balance at the top right: a translucent panel, a coin and the amount.
class CoinPanel {
 public:
  CoinPanel(AppContext& ctx, Group& parent);
  // Shows a new balance at once, placed again as its width changes.
  void update(double coins);
  Text* text() const { return text_; }

 private:
  TextMeasure& measure_;
  Text* text_;
};

}  // namespace furniture
}  // namespace dh

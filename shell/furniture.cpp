#include "shell/furniture.hpp"

#include <algorithm>

#include "platform/display/text_fit.hpp"
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "shell/app_context.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys.hpp"
#include "shell/shared_functions.hpp"

namespace dh::furniture {

Image* background(AppContext& ctx, Group& parent) {
  return ctx.platform.stage.newImage(parent, "images/bg.png", 600, 400, kContentWidth / 2,
                                     kContentHeight / 2);
}

Image* title(AppContext& ctx, Group& parent, const std::string& word) {
  return ctx.platform.stage.newImage(parent, "images/title" + word + ".png", 450, 100, 240, 70);
}

Image* button(AppContext& ctx, Group& parent, const std::string& name, Point at, std::function<void()> onTap,
              float width, float height) {
  Image* img = ctx.platform.stage.newImage(parent, "images/" + name + ".png", width, height, at.x, at.y);
  img->name = name;
  if (onTap) img->onTap = [fn = std::move(onTap)](const TapEvent&) { fn(); };
  return img;
}

Image* backButton(AppContext& ctx, Group& parent, std::function<void()> action) {
  ctx.globals.backFunc = action;
  return button(ctx, parent, "butback", kBackPosition, std::move(action));
}

namespace {
constexpr float kPanelX = 460, kPanelY = 70;
constexpr float kCoinX = 400;  // 15 right of the panel's left edge (460 - 75)
constexpr float kTextLeft = kCoinX + 15;
// The panel reaches past the content area's right edge; the amount stays within the area.
constexpr float kTextWidth = kContentWidth - 4 - kTextLeft;
constexpr float kTextSize = 12, kSmallestTextSize = 5;
}  // namespace

CoinPanel::CoinPanel(AppContext& ctx, Group& parent) : measure_(ctx.platform.stage.textMeasure()) {
  Stage& stage = ctx.platform.stage;
  Image* bg = stage.newImage(parent, "images/moneybg.png", 150, 30, kPanelX, kPanelY);
  bg->alpha = 0.7f;
  stage.newImage(parent, "images/coin.png", 15, 15, kCoinX, kPanelY);
  text_ = stage.newText(parent, "", kTextLeft, kPanelY, 12, Anchor::Left);
  text_->name = "coins";
  update(ctx.profile().amount(keys::kCoins));
}

void CoinPanel::update(double coins) {
  // Whole and grouped however large (to 2^53): a long amount is drawn smaller, never cut.
  // The count-up adds to what it shows; no balance is past the most a balance holds.
  const std::string amount = comma_value(std::min(coins, keys::kMostCoins));
  TextStyle style = text_->style();
  style.size = fittingSize(measure_, amount, {.size = kTextSize, .color = style.color, .bold = style.bold},
                           kTextWidth, kSmallestTextSize);
  text_->setStyle(style);
  text_->setText(amount);
  // Anchored at its left edge, so a longer amount grows to the right.
  text_->x = kTextLeft;
}

}  // namespace dh::furniture

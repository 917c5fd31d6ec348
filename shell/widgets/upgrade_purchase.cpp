/*
 * Sells two upgrades for coins, each at most once per UpgradeRows object. Building the rows resets
 * the stored upgrades and wires each button to buy(), which checks the coins, marks the row as
 * bought, saves the profile and updates the coin panel. The table kUpgrades and the arrays
 * buttons_ and bought_ share one index.
 */
#include "shell/widgets/upgrade_purchase.hpp"

#include <string>

#include "platform/native/native.hpp"
#include "platform/platform.hpp"
#include "shell/app_context.hpp"
#include "shell/profile.hpp"

namespace dh::widgets {

namespace {
// The buy button sits in the clear right end of its row.
constexpr float kButtonInsetFromRowRight = 38;
constexpr float kBoughtAlpha = 0.5f;
}  // namespace

void clearUpgrades(AppContext& ctx) {
  Profile profile = ctx.profile();
  for (const UpgradeSpec& u : kUpgrades) profile.set(*u.key, 0);
  profile.save();
}

UpgradeRows::UpgradeRows(AppContext& ctx, Group& parent, furniture::CoinPanel& coins, Point engineRow)
    : ctx_(ctx), coins_(coins) {
  clearUpgrades(ctx);
  Stage& stage = ctx.platform.stage;
  for (size_t i = 0; i < kUpgrades.size(); ++i) {
    const UpgradeSpec& spec = kUpgrades[i];
    const float y = engineRow.y + kUpgradeRowSpacing * static_cast<float>(i);
    stage.newImage(parent, std::string(spec.rowImage), kUpgradeRowWidth, kUpgradeRowHeight, engineRow.x, y);
    // Rows are placed by their centre, so half the width reaches the right edge: 130 - 38 puts the
    // button 92 right of the centre, and its 70 width ends 3 short of the edge.
    const Point at{engineRow.x + kUpgradeRowWidth / 2 - kButtonInsetFromRowRight, y};
    const Upgrade which = spec.upgrade;
    buttons_[i] = furniture::button(
        ctx, parent, "butbuynow", at, [this, which] { buy(which); }, kBuyButtonWidth, kBuyButtonHeight);
    buttons_[i]->name = std::string("buy") + (which == Upgrade::Engine ? "engine" : "tyre");
  }
}

void UpgradeRows::buy(Upgrade upgrade) {
  const size_t i = index(upgrade);
  // Once bought on this visit the button is dimmed and does nothing, whatever the coins.
  if (bought_[i]) return;
  Profile profile = ctx_.profile();
  const double coins = profile.amount(keys::kCoins);
  // Exactly 5000 is enough and leaves 0. A refusal returns before bought_ is set, so the button
  // can be tried again.
  if (coins < kUpgradePrice) {
    ctx_.platform.native.showAlert(kNoCoinsTitle, kNoCoinsForUpgrade, {"OK"});
    return;
  }
  const UpgradeSpec& spec = kUpgrades[i];
  bought_[i] = true;
  buttons_[i]->alpha = kBoughtAlpha;
  ctx_.playSound(SharedSound::MoneySound, spec.soundChannel);
  // The price and the upgrade go into the same profile before the one save, so neither is saved
  // without the other.
  profile.set(keys::kCoins, coins - kUpgradePrice);
  profile.set(*spec.key, kUpgradeValue);
  profile.save();
  coins_.update(coins - kUpgradePrice);
}

}  // namespace dh::widgets

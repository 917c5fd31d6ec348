#pragma once
// The one-race engine and tyre upgrades, bought with coins on every race settings screen.
//
//   furniture::CoinPanel coins(ctx, view);
//   widgets::UpgradeRows upgrades(ctx, view, coins, {335, 145});   // engine row there, tyre row below
//
// Building the rows clears "EngineUpgrade" and "TyreUpgrade" to 0 and saves (an upgrade not
// raced is lost with its coins), so only the race started from this visit gets what is
// bought on it. A buy button costs 5,000 coins once per visit: it dims to 0.5, the coins and
// the upgrade key (10) are stored and saved at once and the coin panel follows. Too few coins
// shows the "OOPS! Not Enough Coins" alert; a dimmed button does nothing.
#include <array>
#include <string_view>

#include "platform/display/stage.hpp"
#include "shell/furniture.hpp"

namespace dh {
struct AppContext;
}

#include "shell/profile_keys.hpp"

namespace dh::widgets {

enum class Upgrade { Engine, Tyre };

struct UpgradeSpec {
  Upgrade upgrade;
  const keys::WholeKey* key;  // 0 or kUpgradeValue
  std::string_view rowImage;  // 260 x 65; its right 75 units hold the buy button
  int soundChannel;           // of the coin sound when bought
};

inline constexpr double kUpgradePrice = 5000;
inline constexpr double kUpgradeValue = 10;  // added to the car's speed or handling rating
inline constexpr std::array<UpgradeSpec, 2> kUpgrades{{
    {Upgrade::Engine, &keys::kEngineUpgrade, "images/engine.png", 3},
    {Upgrade::Tyre, &keys::kTyreUpgrade, "images/tyre.png", 5},
}};
static_assert(kUpgrades[0].upgrade == Upgrade::Engine && kUpgrades[1].upgrade == Upgrade::Tyre);

inline constexpr float kUpgradeRowWidth = 260, kUpgradeRowHeight = 65;
inline constexpr float kUpgradeRowSpacing = 70;  // tyre row centre below the engine row's
inline constexpr float kBuyButtonWidth = 70, kBuyButtonHeight = 40;

inline constexpr const char* kNoCoinsTitle = "OOPS! Not Enough Coins";
inline constexpr const char* kNoCoinsForUpgrade =
    "OOPS! You do not have enough coins to get the tyre upgrade. Win some races to earn more coins";

// The entry rule of every race settings screen on its own: both upgrades 0, saved.
void clearUpgrades(AppContext& ctx);

class UpgradeRows {
 public:
  // Clears the upgrades, then builds the engine row centred at `engineRow` and the tyre row
  // kUpgradeRowSpacing below it.
  UpgradeRows(AppContext& ctx, Group& parent, furniture::CoinPanel& coins, Point engineRow);

  // What a tap on the upgrade's buy button does.
  void buy(Upgrade upgrade);
  bool bought(Upgrade upgrade) const { return bought_[index(upgrade)]; }
  Image* buyButton(Upgrade upgrade) const { return buttons_[index(upgrade)]; }

 private:
  static size_t index(Upgrade u) { return u == Upgrade::Engine ? 0 : 1; }
  AppContext& ctx_;
  furniture::CoinPanel& coins_;
  std::array<Image*, 2> buttons_{};
  std::array<bool, 2> bought_{};
};

}  // namespace dh::widgets

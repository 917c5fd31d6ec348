// The single race results "results": pays the race on entry (place, new fastest lap and
// difficulty; once, against the mark the race left), shows the finishing order and counts the paid coins into
// the coin panel.
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "rules/class_codes.hpp"
#include "rules/place_words.hpp"
#include "rules/race_rewards.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"
#include "shell/profile_keys.hpp"
#include "shell/profile_keys_cars.hpp"
#include "shell/shared_functions.hpp"
#include "shell/unpaid_race.hpp"
#include "shell/widgets/coin_countup.hpp"

namespace dh {
namespace {

constexpr Point kRewardPanel{128, 178};
constexpr float kFirstLabelY = 126, kLineSpacing = 44;
constexpr Point kOrderPanel{360, 180};
constexpr float kOrderPanelSize = 160;
constexpr float kFirstRowY = 128, kRowSpacing = 35;
constexpr size_t kRowsAtFullSize = 4;  // a race's four cars
static_assert(kFirstRowY - 18 > kOrderPanel.y - kOrderPanelSize / 2 &&
                  kFirstRowY + 3 * kRowSpacing + 18 < kOrderPanel.y + kOrderPanelSize / 2,
              "four rows fill the panel");
constexpr float kRowCupX = 322, kRowCarX = 384;
constexpr Point kPlaceCup{40, 70};

class Results : public Scene {
 public:
  using Scene::Scene;

  ~Results() override = default;

  void create(Group& view) override {
    Profile profile = ctx.profile();
    const std::string classCode = ctx.globals.CarTyper;
    const rules::ClassCode& cls = rules::classForCode(classCode);
    const int playerCar = profile.whole(keys::kCurrentCar, cls.index);
    const std::vector<std::string> order = splitit(profile.text(keys::kSingleResult), ",");
    const int difficulty = profile.whole(keys::kDifficulty);
    rules::RaceReward reward =
        rules::raceReward(order, playerCar, ctx.globals.NewBestLap.value_or(false), difficulty);

    // Paid and saved before anything counts: leaving at any moment keeps the whole payment.
    // Opened again, the screen shows the race and pays nothing.
    const double coinsBefore = profile.amount(keys::kCoins);
    if (!payUnpaidRace(profile, "results", reward.total()))
      reward.placePayout = reward.fastestLapBonus = reward.difficultyBonus = 0;
    profile.save();

    Stage& stage = ctx.platform.stage;
    furniture::background(ctx, view);
    furniture::title(ctx, view, "result");
    coins_ = std::make_unique<furniture::CoinPanel>(ctx, view);
    coins_->update(coinsBefore);
    stage.newImage(view, rules::cupImage(reward.place), 50, 50, kPlaceCup.x, kPlaceCup.y)->name = "placecup";

    stage.newImage(view, "images/carbg2.png", 210, 140, kRewardPanel.x, kRewardPanel.y);
    const auto lineAt = [](int i) {
      return Point{kRewardPanel.x, kFirstLabelY + kLineSpacing * static_cast<float>(i)};
    };
    payout_ = std::make_unique<widgets::RewardLine>(
        ctx, view, rules::placeWord(reward.place) + " Place Payout:", reward.placePayout, lineAt(0));
    lap_ = std::make_unique<widgets::RewardLine>(ctx, view, "New Fastest Lap Bonus:", reward.fastestLapBonus,
                                                 lineAt(1));
    bonus_ = std::make_unique<widgets::RewardLine>(
        ctx, view, "Difficulty: (" + rules::difficultyName(difficulty) + ") Bonus:", reward.difficultyBonus,
        lineAt(2));

    stage.newImage(view, "images/resultbg.png", kOrderPanelSize, kOrderPanelSize, kOrderPanel.x,
                   kOrderPanel.y);
    // Four rows 35 apart; a longer result is drawn closer and smaller, within the panel.
    const float spacing = order.size() <= kRowsAtFullSize
                              ? kRowSpacing
                              : kRowSpacing * (kRowsAtFullSize - 1) / (order.size() - 1.0f);
    const float scale = std::min(1.0f, spacing / kRowSpacing);
    for (size_t i = 0; i < order.size(); ++i) {
      const float y = kFirstRowY + spacing * static_cast<float>(i);
      stage.newImage(view, rules::cupImage(static_cast<int>(i) + 1), 30 * scale, 30 * scale, kRowCupX, y);
      stage.newImage(view, rules::carImage(classCode, carIndex(order[i])), 60 * scale, 36 * scale, kRowCarX,
                     y);
    }

    furniture::backButton(ctx, view, [this] { back(); });

    ctx.playSound(SharedSound::MenuMusic, 2);
    countUp_ = std::make_unique<widgets::CoinCountUp>(
        ctx, *coins_, coinsBefore,
        std::vector<widgets::RewardLine*>{payout_.get(), lap_.get(), bonus_.get()});
    countUp_->start();
  }

 private:
  // A result entry as a car index; a stray entry shows car 1 rather than a missing picture.
  static int carIndex(const std::string& entry) {
    const int car = std::atoi(entry.c_str());
    return car >= 1 && car <= 12 ? car : 1;
  }

  void back() {
    countUp_->stop();
    ctx.gotoScene("menu");
  }

  std::unique_ptr<furniture::CoinPanel> coins_;
  std::unique_ptr<widgets::RewardLine> payout_, lap_, bonus_;
  std::unique_ptr<widgets::CoinCountUp> countUp_;
};

const SceneRegistration registration{"results", [](AppContext& c) { return std::make_unique<Results>(c); }};

}  // namespace
}  // namespace dh

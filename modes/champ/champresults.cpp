// The championship results "champresults": the end of an event. On entry it pays the
// player's race, decides heats 2 and 3, adds the points of all three heats, draws the next
// event's heats and moves the championship on, all saved before anything is shown; then it
// shows the three heats and counts the paid coins into the coin panel.
#include <memory>
#include <string>
#include <vector>

#include "modes/champ/champ_layout.hpp"
#include "modes/champ/champ_state.hpp"
#include "platform/platform.hpp"
#include "rules/class_codes.hpp"
#include "rules/place_words.hpp"
#include "rules/race_rewards.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"
#include "shell/profile_keys.hpp"
#include "shell/shared_functions.hpp"
#include "shell/unpaid_race.hpp"
#include "shell/widgets/coin_countup.hpp"

namespace dh {
namespace {

using namespace champ::layout;

using rules::cupImage;

class ChampResults : public Scene {
 public:
  using Scene::Scene;

  void create(Group& view) override {
    Profile profile = ctx.profile();
    champ::Championship championship = champ::readChampionship(profile);
    const std::vector<std::string> order = splitit(profile.text(keys::kSingleResult), ",");
    heat1_ = champ::parseNumbers(profile.text(keys::kSingleResult));
    champ::repairDraw(ctx, profile, championship, heat1_);
    const int difficulty = profile.whole(keys::kDifficulty);
    rules::RaceReward reward =
        rules::raceReward(order, championship.car, ctx.globals.NewBestLap.value_or(false), difficulty);
    const double coinsBefore = profile.amount(keys::kCoins);

    // The event is complete once this screen is open: paid, scored, drawn again and moved
    // on in one save, so leaving in any way (or the game closing) keeps all of it. Without a
    // current event (nothing to score), or opened again, nothing is paid either.
    outcome_ = champ::completeEvent(ctx, heat1_);
    if (!payUnpaidRace(profile, "champresults", outcome_ ? reward.total() : 0) || !outcome_)
      reward.placePayout = reward.fastestLapBonus = reward.difficultyBonus = 0;
    profile.save();
    lastEvent_ = outcome_ ? outcome_->track == champ::kEventCount : championship.complete();

    furniture::background(ctx, view);
    furniture::title(ctx, view, "heatresult");
    coins_ = std::make_unique<furniture::CoinPanel>(ctx, view);
    coins_->update(coinsBefore);
    ctx.platform.stage.newImage(view, cupImage(reward.place), 50, 50, kPlaceCup.x, kPlaceCup.y)->name =
        "placecup";

    buildRewardLines(view, reward, difficulty);
    buildHeats(view, championship);

    furniture::button(ctx, view, "butcontinue", furniture::kBackPosition, [this] { goOn(); });
    ctx.globals.backFunc = [this] { goOn(); };

    ctx.playSound(SharedSound::MenuMusic, 2);
    countUp_ = std::make_unique<widgets::CoinCountUp>(
        ctx, *coins_, coinsBefore,
        std::vector<widgets::RewardLine*>{payout_.get(), lap_.get(), bonus_.get()});
    countUp_->start();
  }

 private:
  void buildRewardLines(Group& view, const rules::RaceReward& reward, int difficulty) {
    ctx.platform.stage.newImage(view, "images/carbg2.png", kRewardPanelWidth, kRewardPanelHeight,
                                kRewardPanel.x, kRewardPanel.y);
    const auto at = [](size_t line) { return Point{kRewardPanel.x, kRewardLineY[line]}; };
    constexpr float inside = kRewardPanelWidth - 20;  // clear of the panel's frame
    payout_ = std::make_unique<widgets::RewardLine>(
        ctx, view, rules::placeWord(reward.place) + " Place Payout:", reward.placePayout, at(0), inside);
    lap_ = std::make_unique<widgets::RewardLine>(ctx, view, "New Fastest Lap Bonus:", reward.fastestLapBonus,
                                                 at(1), inside);
    bonus_ = std::make_unique<widgets::RewardLine>(
        ctx, view, "Difficulty: (" + rules::difficultyName(difficulty) + ") Bonus:", reward.difficultyBonus,
        at(2), inside);
  }

  void buildHeats(Group& view, const champ::Championship& championship) {
    Stage& stage = ctx.platform.stage;
    stage.newImage(view, "images/resultbg.png", kHeatsPanelWidth, kHeatsPanelHeight, kHeatsPanel.x,
                   kHeatsPanel.y);
    for (size_t heat = 0; heat < kHeatColumnX.size(); ++heat)
      stage.newImage(view, "images/heat" + std::to_string(heat + 1) + "b.png", kHeatHeaderWidth,
                     kHeatHeaderHeight, kHeatColumnX[heat], kHeatsHeaderY);

    const std::string& code = championship.classCode;
    // Heat 1, as the race finished it: cup, car and the points of the place.
    for (size_t i = 0; i < heat1_.size(); ++i) {
      const int place = static_cast<int>(i) + 1;
      const float y = rowY(i);
      const bool player = heat1_[i] == championship.car;
      const float cup = place <= 3 ? kSmallCup : kLargeCup;
      const float cupY = place <= 3 ? y - kCupAboveRow : y;
      stage.newImage(view, cupImage(place), cup, cup, kHeat1CupX, cupY);
      carOnTile(view, code, heat1_[i], player, kHeat1TileX, y);
      const int points = i < champ::kHeatPoints.size() ? champ::kHeatPoints[i] : 0;
      stage.newText(view, std::to_string(points) + " Pts", kHeat1CupX, cupY + cup / 2 + kPointsBelowCup, 9,
                    Anchor::Centre, player ? kPlayerText : kDarkText);
    }
    if (!outcome_) return;
    // Heats 2 and 3, as the draw decided them.
    for (size_t i = 0; i < champ::kHeatSize; ++i) {
      carOnTile(view, code, outcome_->simulated.heat2[i], false, kHeat2TileX, rowY(i));
      carOnTile(view, code, outcome_->simulated.heat3[i], false, kHeat3TileX, rowY(i));
    }
  }

  static float rowY(size_t row) { return kHeatsFirstRowY + kHeatsRowSpacing * static_cast<float>(row); }

  void carOnTile(Group& view, const std::string& code, int car, bool player, float x, float y) {
    Stage& stage = ctx.platform.stage;
    stage.newImage(view, player ? "images/carbgc2.png" : "images/carbgc.png", kResultTileWidth,
                   kResultTileHeight, x, y);
    // A stray entry shows car 1 rather than a missing picture.
    const int shown = car >= 1 && car <= champ::kFieldSize ? car : 1;
    stage.newImage(view, rules::carImage(code, shown), kResultCarWidth, kResultCarHeight, x, y);
  }

  void goOn() {
    countUp_->stop();
    ctx.gotoScene(lastEvent_ ? "champfinal" : "champstart");
  }

  std::vector<int> heat1_;
  std::optional<champ::EventOutcome> outcome_;
  bool lastEvent_ = false;
  std::unique_ptr<furniture::CoinPanel> coins_;
  std::unique_ptr<widgets::RewardLine> payout_, lap_, bonus_;
  std::unique_ptr<widgets::CoinCountUp> countUp_;
};

const SceneRegistration registration{"champresults",
                                     [](AppContext& c) { return std::make_unique<ChampResults>(c); }};

}  // namespace
}  // namespace dh

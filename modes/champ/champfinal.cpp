// The championship final "champfinal": the close of a championship after its tenth event.
// It ranks the player, pays the final payout the first time it is shown (counting it into the
// coin panel) and afterwards shows the closing words with the champion title of the class.
#include <memory>
#include <string>
#include <vector>

#include "modes/champ/champ_layout.hpp"
#include "modes/champ/champ_state.hpp"
#include "platform/platform.hpp"
#include "rules/class_codes.hpp"
#include "rules/place_words.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"
#include "shell/profile_keys.hpp"
#include "shell/widgets/coin_countup.hpp"
#include "shell/widgets/text_box.hpp"

namespace dh {
namespace {

using namespace champ::layout;

constexpr int kFinalBeepChannel = 5;

class ChampFinal : public Scene {
 public:
  using Scene::Scene;

  void create(Group& view) override {
    Profile profile = ctx.profile();
    const double coinsBefore = profile.amount(keys::kCoins);
    const champ::Championship championship = champ::readChampionship(profile);
    const int rank = champ::rankOf(champ::standingsOrder(championship.points), championship.car);
    // Paid and saved before anything counts; every later showing finds "ChampPayout" set.
    const std::optional<int> paid = champ::payFinalOnce(profile);

    Stage& stage = ctx.platform.stage;
    furniture::background(ctx, view);
    furniture::title(ctx, view, "champ");
    coins_ = std::make_unique<furniture::CoinPanel>(ctx, view);
    coins_->update(coinsBefore);

    stage.newImage(view, "images/complete.png", 210, 50, kCompleteBanner.x, kCompleteBanner.y);
    stage.newImage(view, rules::cupImage(rank), 50, 50, kFinalCup.x, kFinalCup.y);
    stage.newImage(view, "images/carbgc2.png", 64, 40, kFinalCar.x, kFinalCar.y);
    stage.newImage(view, rules::carImage(championship.classCode, championship.car), 60, 36, kFinalCar.x,
                   kFinalCar.y);

    stage.newImage(view, "images/carbg2.png", kFinalPanelWidth, kFinalPanelHeight, kFinalPanel.x,
                   kFinalPanel.y);
    if (paid) {
      payout_ = std::make_unique<widgets::RewardLine>(
          ctx, view, rules::placeWord(rank) + " Place Payout:", *paid, kFinalPayoutLine);
      countUp_ = std::make_unique<widgets::CoinCountUp>(
          ctx, *coins_, coinsBefore, std::vector<widgets::RewardLine*>{payout_.get()},
          widgets::CoinCountUp::Options{.beepChannel = kFinalBeepChannel});
      countUp_->start();
    } else {
      widgets::textBox(stage, view,
                       "The championship is complete! you placed " + rules::placeWord(rank) + ". " +
                           champ::finalMessage(rank, championship.classCode),
                       {.centre = kFinalPanel,
                        .width = kClosingTextWidth,
                        .height = kClosingTextHeight,
                        .size = 14,
                        .lineHeight = kClosingLineHeight});
    }

    furniture::button(ctx, view, "butstandings", furniture::kForwardPosition,
                      [this] { leave("champstandings"); });
    furniture::backButton(ctx, view, [this] { leave("menu"); });
  }

 private:
  // The whole payout is already stored: leaving mid-count only stops the beep and the count.
  void leave(const std::string& scene) {
    if (countUp_) countUp_->stop();
    ctx.platform.audio.stop(kFinalBeepChannel);
    ctx.gotoScene(scene);
  }

  std::unique_ptr<furniture::CoinPanel> coins_;
  std::unique_ptr<widgets::RewardLine> payout_;
  std::unique_ptr<widgets::CoinCountUp> countUp_;
};

const SceneRegistration registration{"champfinal",
                                     [](AppContext& c) { return std::make_unique<ChampFinal>(c); }};

}  // namespace
}  // namespace dh

// The online results "multiresults", after a downloaded race: pays 2,000 for beating the ghost
// and 2,000 for a new best lap (once, against the mark the race left), shows the order of the two cars, and
// offers the upload when the race beat the player's last uploaded time on the track.
#include "online/multiresults.hpp"

#include <memory>

#include "online/ui/car_pictures.hpp"
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "rules/place_words.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys.hpp"
#include "shell/profile_keys_cars.hpp"
#include "shell/profile_keys_online.hpp"
#include "shell/profile_keys_tracks.hpp"
#include "shell/shared_functions.hpp"
#include "shell/unpaid_race.hpp"
#include "shell/widgets/coin_countup.hpp"

namespace dh::online {

int onlinePlace(const std::vector<std::string>& order) {
  return order.size() >= 2 && order[0] != "me" && order[1] == "me" ? 2 : 1;
}

bool uploadOffered(double finalTime, double lastUploadedTime) {
  return finalTime < lastUploadedTime;
}

namespace {

using namespace results_layout;

using rules::cupImage;

class MultiResults : public Scene {
 public:
  using Scene::Scene;

  void create(Group& view) override {
    Profile profile = ctx.profile();
    const Globals& g = ctx.globals;
    ctx.playSound(SharedSound::MenuMusic, 2);

    const std::vector<std::string> order = splitit(profile.text(keys::kMultiResult), ",");
    const int place = onlinePlace(order);
    double payout = place == 1 ? kOnlineWinPayout : 0;
    double bonus = g.NewBestLap.value_or(false) ? kOnlineFastestLap : 0;

    // Paid and saved before anything counts: leaving at any moment keeps the whole payment.
    // Opened again, the screen shows the race and pays nothing.
    const double coinsBefore = profile.amount(keys::kCoins);
    if (!payUnpaidRace(profile, "multiresults", payout + bonus)) payout = bonus = 0;
    profile.save();

    Stage& stage = ctx.platform.stage;
    furniture::background(ctx, view);
    furniture::title(ctx, view, "result");
    coins_ = std::make_unique<furniture::CoinPanel>(ctx, view);
    coins_->update(coinsBefore);
    stage.newImage(view, cupImage(place), 50, 50, kPlaceCup.x, kPlaceCup.y)->name = "placecup";

    stage.newImage(view, "images/carbg2.png", 210, 140, kRewardPanel.x, kRewardPanel.y);
    payout_ = std::make_unique<widgets::RewardLine>(
        ctx, view, rules::placeWord(place) + " Place Payout:", payout, Point{kRewardPanel.x, kFirstLabelY});
    lap_ = std::make_unique<widgets::RewardLine>(ctx, view, "New Fastest Lap Bonus:", bonus,
                                                 Point{kRewardPanel.x, kFirstLabelY + kLineSpacing});

    buildOrder(view, order);

    const int track = profile.whole(keys::kTrackID);
    const double lastUpload = profile.decimal(keys::kTotalTime, track);
    if (g.FinalTime && uploadOffered(*g.FinalTime, lastUpload)) {
      stage.newImage(view, "images/newbest.png", kNewBestWidth, kNewBestHeight, kNewBest.x, kNewBest.y);
      furniture::button(ctx, view, "butupload", kUpload, [this] { leaveFor("upload"); });
    }
    furniture::backButton(ctx, view, [this] { leaveFor("multi"); });

    countUp_ = std::make_unique<widgets::CoinCountUp>(
        ctx, *coins_, coinsBefore, std::vector<widgets::RewardLine*>{payout_.get(), lap_.get()},
        widgets::CoinCountUp::Options{.beepChannel = 4, .beepWhenNothingToPay = false});
    countUp_->start();
  }

 private:
  // One row per entry: the cup of the place and the car, the player's for "me", the ghost's
  // for any other entry.
  void buildOrder(Group& view, const std::vector<std::string>& order) {
    Stage& stage = ctx.platform.stage;
    Profile profile = ctx.profile();
    const Globals& g = ctx.globals;
    const std::string mine = carPicture(profile.whole(keys::kMultiCarType), profile.whole(keys::kMultiCar));
    const std::string ghost =
        carPicture(static_cast<int>(g.CarType), static_cast<int>(g.OtherCar.value_or(1)));
    stage.newImage(view, "images/resultbg.png", kOrderPanelWidth, kOrderPanelHeight, kOrderPanel.x,
                   kOrderPanel.y);
    // The ghost race writes two entries; anything longer is not shown past the panel.
    const size_t rows = std::min<size_t>(order.size(), 2);
    for (size_t i = 0; i < rows; ++i) {
      const float y = kFirstRowY + kRowSpacing * static_cast<float>(i);
      stage.newImage(view, cupImage(static_cast<int>(i) + 1), 30, 30, kRowCupX, y);
      stage.newImage(view, order[i] == "me" ? mine : ghost, kCarWidth, kCarHeight, kRowCarX, y)->name =
          order[i] == "me" ? "mycar" : "ghostcar";
    }
  }

  void leaveFor(const std::string& scene) {
    countUp_->stop();
    ctx.gotoScene(scene);
  }

  std::unique_ptr<furniture::CoinPanel> coins_;
  std::unique_ptr<widgets::RewardLine> payout_, lap_;
  std::unique_ptr<widgets::CoinCountUp> countUp_;
};

const SceneRegistration registration{"multiresults",
                                     [](AppContext& c) { return std::make_unique<MultiResults>(c); }};

}  // namespace
}  // namespace dh::online

// The upload complete screen "uploadcomplete": pays 2,000 for the upload (and 2,000 more for a
// new best lap in a race of one's own), once, against the mark the service's answer left, and
// lets the player challenge friends to beat it.
#include <memory>

#include "online/challenge.hpp"
#include "online/multiresults.hpp"
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys.hpp"
#include "shell/profile_keys_online.hpp"
#include "shell/profile_keys_tracks.hpp"
#include "shell/unpaid_race.hpp"
#include "shell/widgets/coin_countup.hpp"

namespace dh::online {
namespace {

constexpr Point kSend{240, 128};
constexpr Point kMailAlone{240, 180};  // the phone build shows only the mail button
// Without IsAndroid the two buttons stand 120 units either side of the middle, 240.
constexpr Point kMailLeft{120, 180}, kTextRight{360, 180};
constexpr Point kPanel{368, 262};
constexpr float kPanelWidth = 200, kPanelHeight = 104;
constexpr float kFirstLabelY = 228, kLineSpacing = 42;

// Settles the money first and draws second: create records the time, pays and saves, and then
// builds a screen that counts up from the old balance to the one already saved.
class UploadComplete : public Scene {
 public:
  using Scene::Scene;

  void create(Group& view) override {
    Profile profile = ctx.profile();
    const Globals& g = ctx.globals;
    const bool created = g.CreateRace.value_or(false);
    const int track = profile.whole(keys::kTrackID);
    if (g.FinalTime) profile.set(keys::kTotalTime, *g.FinalTime, track);
    double payout = kUploadPayout;
    // The bonus needs both a new best lap and a race of the player's own, and an unset flag counts
    // as false. A best lap with CreateRace unset therefore earns the upload payout alone.
    double bonus = g.NewBestLap.value_or(false) && created ? kOnlineFastestLap : 0;
    // Opened again, or after an upload already paid, the screen pays nothing.
    const double coinsBefore = profile.amount(keys::kCoins);
    // The name is the one the upload screen hands to markUnpaid. Zeroing both amounts also keeps
    // the reward lines and the count-up from showing coins that were not paid.
    if (!payUnpaidRace(profile, "uploadcomplete", payout + bonus)) payout = bonus = 0;
    // Saved before the count-up exists, so leaving while the coins are still counting loses
    // nothing.
    profile.save();

    Stage& stage = ctx.platform.stage;
    view_ = &view;
    furniture::background(ctx, view);
    furniture::title(ctx, view, "uploadcomplete");
    coins_ = std::make_unique<furniture::CoinPanel>(ctx, view);
    // The payment is already in the profile, so the panel is given the earlier balance for the
    // count-up to start from.
    coins_->update(coinsBefore);
    stage.newImage(view, "images/send.png", 400, 50, kSend.x, kSend.y);
    furniture::button(ctx, view, "butemail", g.IsAndroid ? kMailAlone : kMailLeft,
                      [this] { challenge(ChallengeBy::Mail); });
    if (!g.IsAndroid)
      furniture::button(ctx, view, "butsms", kTextRight, [this] { challenge(ChallengeBy::TextMessage); });

    stage.newImage(view, "images/carbg2.png", kPanelWidth, kPanelHeight, kPanel.x, kPanel.y);
    payout_ = std::make_unique<widgets::RewardLine>(ctx, view, "Upload Payout:", payout,
                                                    Point{kPanel.x, kFirstLabelY});
    std::vector<widgets::RewardLine*> lines{payout_.get()};
    // The bonus line depends on the race being the player's own, not on the bonus: it appears with
    // 0 when there was no best lap. For other races lap_ stays null.
    if (created) {
      lap_ = std::make_unique<widgets::RewardLine>(ctx, view, "New Fastest Lap Bonus:", bonus,
                                                   Point{kPanel.x, kFirstLabelY + kLineSpacing});
      lines.push_back(lap_.get());
    }
    furniture::backButton(ctx, view, [this] { back(); });

    // Made last, because it works on the panel and on plain pointers to the lines, which this
    // scene owns.
    countUp_ = std::make_unique<widgets::CoinCountUp>(ctx, *coins_, coinsBefore, lines);
    countUp_->start();
  }

 private:
  void challenge(ChallengeBy by) { showChallenge(ctx, *view_, by, ctx.profile().text(keys::kUserName)); }

  // Only a tap calls this, by which time create has set countUp_, so there is no null check.
  void back() {
    countUp_->stop();
    ctx.gotoScene("multi");
  }

  Group* view_ = nullptr;
  std::unique_ptr<furniture::CoinPanel> coins_;
  std::unique_ptr<widgets::RewardLine> payout_, lap_;
  // Declared after the panel and the lines, so it is destroyed before them.
  std::unique_ptr<widgets::CoinCountUp> countUp_;
};

const SceneRegistration registration{"uploadcomplete",
                                     [](AppContext& c) { return std::make_unique<UploadComplete>(c); }};

}  // namespace
}  // namespace dh::online

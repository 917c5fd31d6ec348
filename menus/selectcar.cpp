// The garage "selectcar": browse the twelve sprint cars with their speed and handling,
// unlock locked ones with coins and, outside the car shop, choose the car for the mode in
// GameType ("Single", "Champ", "multi"; "Shop" only browses and unlocks).
#include <array>
#include <string>

#include "menus/garage_tables.hpp"
#include "platform/motion/transitions.hpp"
#include "platform/native/native.hpp"
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "rules/championship_start.hpp"
#include "rules/class_codes.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys.hpp"
#include "shell/profile_keys_cars.hpp"
#include "shell/shared_functions.hpp"

namespace dh {
namespace {

using namespace garage;

constexpr double kFadeMs = 500;
constexpr float kDimmed = 0.5f;
constexpr Color kPriceRed{0.95f, 0.12f, 0.1f, 1};
constexpr Color kReadyGreen{0, 0.6f, 0, 1};
constexpr Color kBarRed{0.85f, 0.05f, 0.05f, 1};
constexpr float kPriceIconSize = 20, kPriceIconToText = 15;
constexpr const char* kNoCoinsTitle = "OOPS! Not Enough Coins";
constexpr const char* kNoCoinsMessage = "OOPS! You do not have enough coins to purchase this bike.";

class SelectCar : public Scene {
 public:
  using Scene::Scene;

  void create(Group& view) override {
    const std::string mode = ctx.globals.GameType.value_or("");
    shop_ = mode == "Shop";
    multi_ = mode == "multi";
    champ_ = mode == "Champ";

    const rules::ClassCode& cls = rules::classForIndex(kGarageClass);
    ctx.globals.CarTyper = std::string(cls.code);
    Profile profile = ctx.profile();
    shown_ = profile.whole(keys::kCurrentCar, cls.index);
    for (int car = 1; car <= kCars; ++car) unlocked_[index(car)] = owns(profile, car);

    furniture::background(ctx, view);
    furniture::title(ctx, view, shop_ ? "shop" : "selectcar");
    coins_ = std::make_unique<furniture::CoinPanel>(ctx, view);
    buildStage(view);
    buildPriceLine(view);
    buildButtons(view);

    ctx.globals.backFunc = [this] { back(); };
    enter();
  }

 private:
  static size_t index(int car) { return static_cast<size_t>(car - 1); }
  // A car whose key is missing is owned when it is one of those owned from the start.
  static bool owns(const Profile& profile, int car) {
    const std::string key = keys::keyName(keys::kCars, kGarageClass, car);
    return profile.has(key) ? profile.flag(keys::kCars, kGarageClass, car) : keys::carOwnedAtStart(car);
  }
  bool shownUnlocked() const { return unlocked_[index(shown_)]; }

  // --- building -------------------------------------------------------------------------
  void buildStage(Group& view) {
    Stage& stage = ctx.platform.stage;
    stagePanel_ = stage.newImage(view, "images/carbg2.png", kStageWidth, kStageHeight, kStageX, kStageY);
    stagePanel_->alpha = 0;
    for (int car = 1; car <= kCars; ++car) {
      Image* pic = stage.newImage(view, carPicture(car), kCarPictureWidth, kCarPictureHeight, kCarX, kCarY);
      pic->setScale(kCarPictureScale);
      pic->alpha = car == shown_ ? 1.0f : 0.0f;
      pic->name = "car" + std::to_string(car);
      cars_[index(car)] = pic;
    }
    padlock_ = stage.newImage(view, "images/padlock.png", 40, 40, kCarX, kCarY);
    padlock_->alpha = 0;
    padlock_->name = "padlock";

    ratings_ = stage.newGroup(view);
    ratings_->alpha = 0;
    stage.newImage(*ratings_, "images/speedtext.png", 100, 100, kRatingsX, kRatingsY);
    speedFill_ = buildBar(*ratings_, kSpeedBarY);
    handlingFill_ = buildBar(*ratings_, kHandlingBarY);
    setBars();

    // The class badge shows for a moment while the stage comes in.
    badge_ = stage.newImage(view, "images/sprintcars.png", 90, 90, kStageX, kStageY);
  }

  static std::string carPicture(int car) {
    return rules::carImage(rules::classForIndex(kGarageClass).code, car);
  }

  Rect* buildBar(Group& parent, float y) {
    Stage& stage = ctx.platform.stage;
    stage.newRect(parent, kRatingsX, y, kBarFrameWidth, kBarFrameHeight, colors::black);
    stage.newRect(parent, kRatingsX, y, kBarWellWidth, kBarWellHeight, colors::white);
    return stage.newRect(parent, kRatingsX, y, 0, kBarFillHeight, kBarRed);
  }

  static void setBar(Rect& fill, int rating) {
    const float wellLeft = kRatingsX - kBarWellWidth / 2;
    fill.width = static_cast<float>(rating) * kBarFillPerPoint;
    fill.x = wellLeft + 1 + fill.width / 2;
  }
  void setBars() {
    setBar(*speedFill_, race::rating(shown_).speed);
    setBar(*handlingFill_, race::rating(shown_).handling);
  }

  void buildPriceLine(Group& view) {
    Stage& stage = ctx.platform.stage;
    // A dark strip under the line keeps the green and red readable on the track backdrop.
    Rect* strip = stage.newRect(view, kStageX, kPriceY, 200, 24, Color{0, 0, 0, 0.55f});
    strip->cornerRadius = 12;
    priceIcon_ = stage.newImage(view, "images/coin.png", kPriceIconSize, kPriceIconSize, kStageX, kPriceY);
    priceIcon_->isVisible = false;
    priceText_ = stage.newText(view, "", kStageX, kPriceY, 16, Anchor::Centre);
    priceText_->name = "price";
    priceText_->setStyle({.size = 16, .color = kReadyGreen, .bold = true});
    priceText_->alpha = 0;
  }

  void buildButtons(Group& view) {
    using furniture::kSmallButton;
    left_ = furniture::button(
        ctx, view, "butleft", {kArrowInset, kStageY}, [this] { browse(-1); }, kSmallButton, kSmallButton);
    right_ = furniture::button(
        ctx, view, "butright", {kContentWidth - kArrowInset, kStageY}, [this] { browse(+1); }, kSmallButton,
        kSmallButton);
    left_->alpha = right_->alpha = 0;

    // Continue lies under unlock at the same spot; only the one shown takes taps. The car
    // shop offers no continue at all.
    Point continueAt = furniture::kForwardPosition;
    if (shop_) continueAt.y = kOffScreen;
    continue_ = furniture::button(ctx, view, "butcontinue", continueAt, [this] { carry(); });
    continue_->alpha = 0;
    unlock_ = furniture::button(ctx, view, "butunlock", furniture::kForwardPosition, [this] { unlock(); });
    unlock_->alpha = 0;

    // Online, the hub is reached by the device back key only.
    Point backAt = furniture::kBackPosition;
    if (multi_) backAt.y += kOffScreen;
    furniture::button(ctx, view, "butback", backAt, [this] { back(); });
  }

  // --- motion ---------------------------------------------------------------------------
  void fade(Node& node, float alpha, std::function<void()> done = {}) {
    ctx.platform.transitions.cancelAll(node);
    ctx.platform.transitions.to(
        node, {.alpha = alpha},
        {.timeMs = kFadeMs, .delayMs = 0, .easing = easing::inOutExpo, .onComplete = std::move(done)});
  }
  void setAt(Node& node, float alpha) {
    ctx.platform.transitions.cancelAll(node);
    node.alpha = alpha;
  }

  float leftAlpha() const { return shown_ == 1 ? kDimmed : 1.0f; }
  float rightAlpha() const { return shown_ == kCars ? kDimmed : 1.0f; }

  void enter() {
    fade(*badge_, 0);
    fade(*stagePanel_, 1);
    fade(*ratings_, 1);
    fade(*priceText_, 1);
    fade(*left_, leftAlpha());
    fade(*right_, rightAlpha());
    // Only an unlocked car is ever stored as the chosen one; a locked one (a profile edited
    // by hand) is shown as locked rather than offered for the race.
    showLockState(true);
  }

  // The padlock, the price line and which of unlock and continue is offered.
  void showLockState(bool fading) {
    const bool open = shownUnlocked();
    if (open) {
      priceIcon_->isVisible = false;
      priceText_->anchor = Anchor::Centre;
      priceText_->x = kStageX;
      priceText_->setText(shop_ ? "Unlocked" : "Ready to race!");
      priceText_->setColor(kReadyGreen);
    } else {
      priceText_->setText(comma_value(carPrice(kGarageClass, shown_)));
      priceText_->setColor(kPriceRed);
      // The icon and the amount together are centred under the stage.
      const float total = kPriceIconSize / 2 + kPriceIconToText + priceText_->width();
      priceIcon_->x = kStageX - total / 2 + kPriceIconSize / 2;
      priceIcon_->isVisible = true;
      priceText_->anchor = Anchor::Left;
      priceText_->x = priceIcon_->x + kPriceIconToText;
    }
    if (fading) {
      fade(*padlock_, open ? 0.0f : 1.0f);
      fade(*continue_, open ? 1.0f : 0.0f);
      fade(*unlock_, open ? 0.0f : 1.0f);
    } else {
      setAt(*padlock_, open ? 0.0f : 1.0f);
      setAt(*continue_, open ? 1.0f : 0.0f);
      setAt(*unlock_, open ? 0.0f : 1.0f);
    }
  }

  // --- handlers -------------------------------------------------------------------------
  void browse(int by) {
    const int next = shown_ + by;
    if (browsing_ || next < 1 || next > kCars) return;
    browsing_ = true;
    shown_ = next;
    setBars();
    setAt(*left_, leftAlpha());
    setAt(*right_, rightAlpha());
    for (int car = 1; car <= kCars; ++car) {
      if (car == shown_)
        fade(*cars_[index(car)], 1, [this] { browsing_ = false; });
      else
        fade(*cars_[index(car)], 0);
    }
    showLockState(true);
  }

  void unlock() {
    // The button may still be fading out over a car that is already owned.
    if (shownUnlocked()) return;
    Profile profile = ctx.profile();
    const double coins = profile.amount(keys::kCoins);
    const double price = carPrice(kGarageClass, shown_);
    if (price > coins) {
      ctx.platform.native.showAlert(kNoCoinsTitle, kNoCoinsMessage, {"OK"});
      return;
    }
    ctx.playSound(SharedSound::MoneySound, 3);
    unlocked_[index(shown_)] = true;
    profile.set(keys::kCars, true, kGarageClass, shown_);
    profile.set(keys::kCoins, coins - price);
    profile.save();
    coins_->update(coins - price);
    showLockState(false);
  }

  void carry() {
    // A locked car is never carried into a race, even while its continue button fades out.
    if (!shownUnlocked()) return;
    const rules::ClassCode& cls = rules::classForIndex(kGarageClass);
    ctx.globals.CarTyper = std::string(cls.code);
    if (champ_) {
      rules::writeChampionshipStart(ctx, shown_, cls.code);
      ctx.gotoScene("champsettings");
      return;
    }
    Profile profile = ctx.profile();
    if (multi_) {
      profile.set(keys::kMultiCar, shown_);
      profile.set(keys::kMultiCarType, cls.index);
      profile.save();
      ctx.gotoScene("multi");
      return;
    }
    profile.set(keys::kCurrentCar, shown_, cls.index);
    profile.save();
    ctx.gotoScene("selecttrack");
  }

  void back() { ctx.gotoScene(multi_ ? "multi" : "menu"); }

  bool shop_ = false, multi_ = false, champ_ = false;
  int shown_ = 1;
  bool browsing_ = false;
  std::array<bool, kCars> unlocked_{};
  std::array<Image*, kCars> cars_{};
  std::unique_ptr<furniture::CoinPanel> coins_;
  Image* stagePanel_ = nullptr;
  Image* padlock_ = nullptr;
  Image* badge_ = nullptr;
  Group* ratings_ = nullptr;
  Rect* speedFill_ = nullptr;
  Rect* handlingFill_ = nullptr;
  Image* priceIcon_ = nullptr;
  Text* priceText_ = nullptr;
  Image *left_ = nullptr, *right_ = nullptr, *continue_ = nullptr, *unlock_ = nullptr;
};

const SceneRegistration registration{"selectcar",
                                     [](AppContext& c) { return std::make_unique<SelectCar>(c); }};

}  // namespace
}  // namespace dh

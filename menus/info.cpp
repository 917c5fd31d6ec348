// The info screen "info": how to play, where the player's progress is kept and the way to the
// online account's recovery code, and links to the game's store page (only when no adverts are shown), the
// maker's social-media page and the more-games screen.
#include "build_settings.hpp"
#include "platform/device/device.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/widgets.hpp"
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys.hpp"

namespace dh {
namespace {

constexpr Point kInfoPicture{170, 180};
constexpr Point kRate{380, 150};
constexpr Point kSocial{380, 218};
constexpr Point kMore{444, 218};
constexpr float kOffScreen = 1000;
constexpr double kLinksReadyMs = 200;  // the link buttons answer only after this
constexpr Point kPlace{356, 272};      // where the progress is kept: words beside Back
constexpr float kPlaceWidth = 220, kPlaceSize = 8.5f, kPlaceLine = 10.5f;
constexpr Point kRecovery{356, 302};  // below them, the recovery screen
constexpr float kRecoveryWidth = 130, kRecoveryHeight = 24;

class Info : public Scene {
 public:
  using Scene::Scene;

  void create(Group& view) override {
    using furniture::kSmallButton;
    const bool showAds = ctx.profile().flag(keys::kShowAds);
    furniture::background(ctx, view);
    furniture::title(ctx, view, "info");
    furniture::CoinPanel coins(ctx, view);
    ctx.platform.stage.newImage(view, "images/info1.png", 300, 150, kInfoPicture.x, kInfoPicture.y);

    // Rating is offered only to players who see no adverts.
    Point rateAt = kRate;
    if (showAds) rateAt.x += kOffScreen;
    Image* rate = furniture::button(ctx, view, "butrate", rateAt, {}, kSmallButton, kSmallButton);
    Image* social = furniture::button(ctx, view, "butfacebook", kSocial, {}, kSmallButton, kSmallButton);
    Image* more = furniture::button(ctx, view, "butmore", kMore, {}, kSmallButton, kSmallButton);
    after(kLinksReadyMs, [this, rate, social, more] {
      rate->onTap = [this](const TapEvent&) { ctx.platform.device.openUrl(settings::storeUrl); };
      social->onTap = [this](const TapEvent&) { ctx.platform.device.openUrl(settings::socialUrl); };
      more->onTap = [this](const TapEvent&) { ctx.gotoScene("more"); };
    });

    furniture::backButton(ctx, view, [this] { ctx.gotoScene("menu"); });
    showProgressPlace(view);
    widgets::button(ctx.platform.stage, view, "RECOVERY CODE", kRecovery.x, kRecovery.y, kRecoveryWidth,
                    kRecoveryHeight, widgets::kButtonSecondary,
                    [this] {
                      ctx.globals.RecoveryBack = "info";
                      ctx.gotoScene("recovery");
                    })
        ->name = "butrecovery";
  }

 private:
  // Where the progress lives, beside the Back button.
  void showProgressPlace(Group& view) {
    Stage& stage = ctx.platform.stage;
    const auto lines =
        widgets::wrap(stage.textMeasure(), ctx.platform.device.progressPlace(), kPlaceSize, kPlaceWidth);
    const float top = kPlace.y - kPlaceLine * static_cast<float>(lines.size() - 1) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i)
      stage
          .newText(view, lines[i], kPlace.x, top + kPlaceLine * static_cast<float>(i), kPlaceSize,
                   Anchor::Centre, {1, 0.96f, 0.86f, 1})
          ->name = "progressplace";
  }
};

const SceneRegistration registration{"info", [](AppContext& c) { return std::make_unique<Info>(c); }};

}  // namespace
}  // namespace dh

// The more-games screen "more": the maker's more-games page beside a back arrow. The desktop
// has no web view inside the game, so the page is a panel that names its address and opens
// it in the browser; each request of the panel passes the page rule (more_games_links.hpp).
#include <array>

#include "build_settings.hpp"
#include "menus/more_games_links.hpp"
#include "platform/device/device.hpp"
#include "platform/motion/transitions.hpp"
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "shell/adverts.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys.hpp"

namespace dh {
namespace {

constexpr float kStripWidth = 80;  // the back arrow's strip; the page fills the rest
constexpr Point kBackArrow{kStripWidth / 2, kContentHeight / 2};
constexpr double kBackReadyMs = 500;
constexpr double kErrorDelayMs = 500, kErrorFadeMs = 500;
constexpr std::array<const char*, 3> kErrorLines{"Oops! Cannot load the page.", "Please make sure you have",
                                                 "a active data connection"};
constexpr Color kPageColour{0.13f, 0.11f, 0.1f, 1};
constexpr Color kBarColour{0.25f, 0.22f, 0.2f, 1};
constexpr Color kGold{1, 0.84f, 0.3f, 1};
constexpr Color kButtonColour{0.16f, 0.55f, 0.2f, 1};
constexpr Color kGrey{0.75f, 0.75f, 0.75f, 1};

class More : public Scene {
 public:
  using Scene::Scene;

  void create(Group& view) override {
    Stage& stage = ctx.platform.stage;
    HideAds(ctx);
    stage.newRect(view, kContentWidth / 2, kContentHeight / 2, kContentWidth, kContentHeight, colors::black);

    error_ = stage.newGroup(view);
    error_->alpha = 0;
    error_->name = "error";
    for (size_t i = 0; i < kErrorLines.size(); ++i)
      stage.newText(*error_, kErrorLines[i], kContentWidth / 2, 140 + 20 * static_cast<float>(i), 14);

    openPage(view);

    Image* arrow = furniture::button(ctx, view, "butleft", kBackArrow, {}, furniture::kSmallButton,
                                     furniture::kSmallButton);
    after(kBackReadyMs, [this, arrow] { arrow->onTap = [this](const TapEvent&) { back(); }; });
    ctx.globals.backFunc = [this] { back(); };
  }

 private:
  // The page view: an address bar with the page's address, a heading and the control that
  // opens the page in the browser.
  void openPage(Group& view) {
    const std::string address = settings::moreGamesUrl;
    if (!request(address)) return;
    Stage& stage = ctx.platform.stage;
    const float cx = kStripWidth + (kContentWidth - kStripWidth) / 2;
    page_ = stage.newGroup(view);
    page_->name = "webview";
    stage.newRect(*page_, cx, kContentHeight / 2, kContentWidth - kStripWidth, kContentHeight, kPageColour);
    stage.newRect(*page_, cx, 16, kContentWidth - kStripWidth - 16, 22, kBarColour);
    stage.newText(*page_, address, cx, 16, 11, Anchor::Centre, kGrey)->name = "address";

    Text* heading = stage.newText(*page_, "MORE GAMES", cx, 90, 26);
    heading->setStyle({.size = 26, .color = kGold, .bold = true});
    stage.newText(*page_, "More dirt-track games from the makers of Durnholt.", cx, 130, 13);
    stage.newText(*page_, "The page opens in your browser.", cx, 150, 13, Anchor::Centre, kGrey);

    Rect* open = stage.newRect(*page_, cx, 205, 220, 46, kButtonColour);
    open->cornerRadius = 10;
    open->stroke = kGold;
    open->strokeWidth = 2;
    open->name = "openpage";
    Text* label = stage.newText(*page_, "OPEN IN BROWSER", cx, 205, 16);
    label->setStyle({.size = 16, .color = colors::white, .bold = true});
    open->onTap = [this, address](const TapEvent&) {
      // The browser's answer stands for the page load: when it cannot open, the page failed.
      if (!ctx.platform.device.openUrl(address)) request(address, true);
    };
  }

  // One request of the page view through the page rule; true when it may load.
  bool request(const std::string& url, bool failed = false) {
    const moregames::RequestVerdict verdict = moregames::judgeRequest({.url = url, .isError = failed});
    if (verdict.storePage) ctx.platform.device.openUrl(*verdict.storePage);
    if (verdict.showError) {
      ctx.platform.transitions.to(*error_, {.alpha = 1}, {.timeMs = kErrorFadeMs, .delayMs = kErrorDelayMs});
    }
    if (!verdict.load) closePage();
    return verdict.load;
  }

  void closePage() {
    if (page_) page_->removeSelf();
    page_ = nullptr;
  }

  void back() {
    closePage();
    if (ctx.profile().flag(keys::kShowAds)) {
      ctx.globals.AdType = 1;
      ctx.platform.ads.setCurrentProvider(ctx.globals.MyNetwork);
      showAd(ctx, "banner");
    }
    ctx.gotoScene("menu");
  }

  Group* error_ = nullptr;
  Group* page_ = nullptr;
};

const SceneRegistration registration{"more", [](AppContext& c) { return std::make_unique<More>(c); }};

}  // namespace
}  // namespace dh

#pragma once
// The advertising service, served from the game's own house adverts: a banner and an
// interstitial drawn in-game. It answers like an advert network, with events carrying an
// error flag and a phase, asynchronously on the game clock. What it does is settable so the
// game can be tried with an advert that comes, never comes, or fails.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/letterbox.hpp"
#include "platform/display/stage.hpp"
#include "platform/motion/timers.hpp"

namespace dh {

enum class AdFill { Fill, None, Fail };

struct AdEvent {
  bool isError = false;
  std::string phase;  // "loaded", "shown"
  std::string type;   // "banner", "interstitial"
};

class HouseAds {
 public:
  static constexpr double kLoadDelayMs = 400;  // how long a house advert takes to "arrive"

  // The banner keeps clear of the controls of `screens` on the visible `screen`.
  HouseAds(Stage& stage, Group& layer, Group& screens, const VisibleScreen& screen, Timers& timers,
           AdFill fill);
  ~HouseAds();

  void init(const std::string& network, const std::string& unitId,
            std::function<void(const AdEvent&)> listener);
  void setCurrentProvider(const std::string& network) { provider_ = network; }
  void load(const std::string& kind, const std::string& unitId);
  // kind "banner" at (x, y), the top-left corner of the banner, or where it is clear of the
  // controls (placeBanner); anything else: the interstitial.
  void show(const std::string& kind, const std::string& unitId, float x = 0, float y = 0);
  void hide();
  // Once a frame while a banner is up: it moves off any control that the screens have put
  // where it stands, back to where it was asked for once that is clear, and hides while every
  // place it may take is covered.
  void placeBanner();
  // The banner as drawn, before it is scaled to its size on the screen (bannerSize).
  static constexpr Point kBannerSize{320, 50};

  void setFill(AdFill fill) { fill_ = fill; }
  // Where a tap on a house advert leads (through `open`, the device's address opener).
  void setClickThrough(std::string url, std::function<void(const std::string&)> open) {
    clickUrl_ = std::move(url);
    open_ = std::move(open);
  }
  AdFill fill() const { return fill_; }
  bool bannerShown() const { return banner_ != nullptr; }
  bool interstitialShown() const { return interstitial_ != nullptr; }
  const std::string& provider() const { return provider_; }
  // Closes the interstitial as its close control does.
  void closeInterstitial();

 private:
  void emit(AdEvent e, double delayMs);
  void drawBanner(float x, float y);
  void drawInterstitial();
  Stage& stage_;
  Group& layer_;
  Group& screens_;
  const VisibleScreen& screen_;
  Timers& timers_;
  AdFill fill_;
  std::function<void(const AdEvent&)> listener_;
  std::string provider_;
  std::string clickUrl_;
  std::function<void(const std::string&)> open_;
  void clickThrough() {
    if (open_ && !clickUrl_.empty()) open_(clickUrl_);
  }
  bool interstitialLoaded_ = false;
  Group* banner_ = nullptr;
  Point bannerAsked_{};  // where the banner was asked for
  Group* interstitial_ = nullptr;
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

}  // namespace dh

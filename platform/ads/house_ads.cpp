/*
 * Plays the part of an advert network by drawing its own banner and full-screen card on the stage.
 * The fill setting decides how load and show behave: they succeed, report a failure, or stay
 * silent. Events reach the listener given to init through timers, not from inside the call that
 * caused them. A banner can be shown without loading, while an interstitial is drawn only once its
 * load has finished. The banner's place is worked out from the controls and pictures of the
 * screens, separately from drawing it.
 */
#include "platform/ads/house_ads.hpp"

#include "log/log.hpp"
#include "platform/ads/banner_spot.hpp"
#include "platform/native/widgets.hpp"

namespace dh {

// The layer for adverts has to lie outside the screens group: placeBanner searches that group for
// tappable objects and would otherwise count the banner itself as an obstacle.
HouseAds::HouseAds(Stage& stage, Group& layer, Group& screens, const VisibleScreen& screen, Timers& timers,
                   AdFill fill)
    : stage_(stage), layer_(layer), screens_(screens), screen_(screen), timers_(timers), fill_(fill) {}

HouseAds::~HouseAds() = default;

void HouseAds::init(const std::string& network, const std::string& unitId,
                    std::function<void(const AdEvent&)> listener) {
  provider_ = network;
  listener_ = std::move(listener);
  log::info("ads", "house adverts for network ", network, " unit ", unitId);
}

// The listener is looked up when the timer fires, so an event still waiting when init is called
// again goes to the new listener.
void HouseAds::emit(AdEvent e, double delayMs) {
  timers_.after(
      delayMs,
      [this, e] {
        if (listener_) listener_(e);
      },
      life_);
}

void HouseAds::load(const std::string& kind, const std::string& /*unitId*/) {
  // Any kind other than "banner" is treated as an interstitial.
  const std::string type = kind == "banner" ? "banner" : "interstitial";
  switch (fill_) {
    case AdFill::Fill:
      // Not sent through emit, because the flag must change at the moment of the event and before
      // the listener hears of it: a listener that calls show straight from "loaded" then finds the
      // interstitial ready.
      timers_.after(
          kLoadDelayMs,
          [this, type] {
            if (type == "interstitial") interstitialLoaded_ = true;
            if (listener_) listener_({false, "loaded", type});
          },
          life_);
      break;
    case AdFill::Fail:
      emit({true, "failed", type}, kLoadDelayMs);
      break;
    case AdFill::None:
      break;  // the network never answers
  }
}

void HouseAds::show(const std::string& kind, const std::string& /*unitId*/, float x, float y) {
  const bool banner = kind == "banner";
  // Fails whether or not anything was loaded, and leaves a banner already standing as it is.
  if (fill_ == AdFill::Fail) {
    emit({true, "failed", banner ? "banner" : "interstitial"}, 1);
    return;
  }
  if (fill_ == AdFill::None) return;
  if (banner) {
    drawBanner(x, y);
    emit({false, "shown", "banner"}, 1);
  } else if (interstitialLoaded_) {
    drawInterstitial();
    emit({false, "shown", "interstitial"}, 1);
  }
}

// Takes down both kinds of advert and does nothing for one that is not up. The pointers are
// cleared because placeBanner and drawInterstitial test them to learn whether an advert exists.
void HouseAds::hide() {
  if (banner_) banner_->removeSelf();
  banner_ = nullptr;
  closeInterstitial();
}

void HouseAds::closeInterstitial() {
  if (interstitial_) interstitial_->removeSelf();
  interstitial_ = nullptr;
}

// Replaces any earlier banner. The parts are laid out around the group's own origin at
// kBannerSize, and placeBanner then scales and moves the whole group.
void HouseAds::drawBanner(float x, float y) {
  if (banner_) banner_->removeSelf();
  banner_ = stage_.newGroup(layer_);
  banner_->name = "ad:banner";
  // The corner asked for is kept, not the one chosen, so each placement tries the caller's wish
  // first.
  bannerAsked_ = {x, y};
  Rect* bg = stage_.newRect(*banner_, 0, 0, kBannerSize.x, kBannerSize.y, {0.07f, 0.16f, 0.27f, 0.95f});
  bg->stroke = {1, 0.8f, 0.3f, 1};
  bg->strokeWidth = 1.5f;
  bg->onTap = [this](const TapEvent&) { clickThrough(); };
  Text* t = stage_.newText(*banner_, "DURNHOLT PRO  -  no adverts, all twelve cars", 0, -7, 11);
  TextStyle s = t->style();
  s.bold = true;
  t->setStyle(s);
  stage_.newText(*banner_, "Tap to see the full game in the store", 0, 10, 9, Anchor::Centre,
                 {0.8f, 0.85f, 1, 1});
  placeBanner();
}

void HouseAds::placeBanner() {
  if (!banner_) return;
  const Point size = bannerSize(screen_.fit());
  const std::optional<Point> spot =
      bannerSpot(bannerAsked_, size, screen_.fit(), controlBoxes(screens_), pictureBoxes(screens_));
  // With no free spot the banner is hidden but not removed, so a later placement can bring it
  // back.
  banner_->isVisible = spot.has_value();
  banner_->setScale(size.x / kBannerSize.x);
  // The spot is a top-left corner but the banner is drawn around its centre, hence the half sizes.
  // At a screen scale of 2 the size is 160 x 25 units, so a spot at (0, 0) puts the centre at (80,
  // 12.5).
  if (spot) banner_->x = spot->x + size.x / 2, banner_->y = spot->y + size.y / 2;
}

void HouseAds::drawInterstitial() {
  // One that is already up stays as it is.
  if (interstitial_) return;
  interstitial_ = stage_.newGroup(layer_);
  interstitial_->name = "ad:interstitial";
  widgets::modalShade(stage_, *interstitial_, 0.92f);
  // The card reaches 190 units sideways and 120 up from the centre. The close button's centre is
  // 18 short of both edges, which leaves its 28-unit square 4 units inside the corner, so a new
  // card size means new offsets there.
  Rect* card = widgets::panel(stage_, *interstitial_, kContentWidth / 2, kContentHeight / 2, 380, 240);
  card->fill = {0.06f, 0.13f, 0.22f, 1};
  Text* head = stage_.newText(*interstitial_, "DIRT NIGHTS", kContentWidth / 2, 100, 26);
  TextStyle s = head->style();
  s.bold = true;
  s.color = {1, 0.78f, 0.3f, 1};
  head->setStyle(s);
  stage_.newText(*interstitial_, "Night racing under the lights.", kContentWidth / 2, 140, 13);
  stage_.newText(*interstitial_, "Coming soon from the makers of Durnholt.", kContentWidth / 2, 162, 13);
  widgets::button(stage_, *interstitial_, "LEARN MORE", kContentWidth / 2, 215, 150, 34, widgets::kButton,
                  [] {});
  // The close control of the advert itself, at its top-right corner.
  Group* close =
      widgets::button(stage_, *interstitial_, "X", kContentWidth / 2 + 172, kContentHeight / 2 - 102, 28, 28,
                      widgets::kButtonSecondary, [this] { closeInterstitial(); });
  close->name = "ad:close";
}

}  // namespace dh

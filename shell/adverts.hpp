#pragma once
// The game's side of the advertising service: showAd, HideAds and the listener that keeps
// the advert flags of the globals.
#include <string>

#include "platform/ads/house_ads.hpp"
#include "shell/globals.hpp"

namespace dh {

struct AppContext;

// Keeps AdShowing and ShowInter: an error clears AdShowing, "loaded" sets ShowInter (for
// good), "shown" and any other event set AdShowing.
void adListener(Globals& globals, const AdEvent& event);
// "banner": a banner at the top-left corner of the visible screen; anything else an interstitial.
void showAd(AppContext& ctx, const std::string& kind);
void HideAds(AppContext& ctx);

}  // namespace dh

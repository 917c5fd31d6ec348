/*
 * Turns the advert service's events into the two advert flags and passes show and hide requests on
 * to it; showAd touches no flag itself, as AdShowing is raised by an event reaching adListener.
 */
#include "shell/adverts.hpp"

#include "build_settings.hpp"
#include "platform/display/letterbox.hpp"
#include "platform/platform.hpp"
#include "shell/app_context.hpp"

namespace dh {

void adListener(Globals& g, const AdEvent& e) {
  // Tested first, so an error counts as one whatever its phase says.
  if (e.isError) {
    g.AdShowing = false;
  } else if (e.phase == "loaded") {
    g.ShowInter = true;
  } else {
    g.AdShowing = true;
  }
}

void showAd(AppContext& ctx, const std::string& kind) {
  if (kind == "banner") {
    const Point origin = ctx.platform.screen.origin();
    ctx.platform.ads.show("banner", settings::bannerUnitId, origin.x, origin.y);
  } else {
    ctx.platform.ads.show("interstitial", settings::interstitialUnitId);
  }
}

void HideAds(AppContext& ctx) {
  ctx.globals.AdShowing = false;
  ctx.platform.ads.hide();
}

}  // namespace dh

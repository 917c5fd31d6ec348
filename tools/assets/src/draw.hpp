// Drawing routines, one per look of the manifest. Each draws into a cairo context whose user
// space is the picture's own size in pixels, starting fully transparent.
#pragma once

#include <cairo.h>

#include "catalogue.hpp"

namespace dh::assets {

void drawImage(cairo_t* cr, const ImageFile& f);

// background.cpp
void drawBackground(cairo_t* cr, const ImageFile& f);
// buttons.cpp
void drawButton(cairo_t* cr, const ImageFile& f);
void drawIconButton(cairo_t* cr, const ImageFile& f);
void drawPedalButton(cairo_t* cr, const ImageFile& f);
void drawControlsButton(cairo_t* cr, const ImageFile& f);
// titles.cpp
void drawGameTitle(cairo_t* cr, const ImageFile& f);
void drawTitle(cairo_t* cr, const ImageFile& f);
void drawBanner(cairo_t* cr, const ImageFile& f);
void drawRoundNumber(cairo_t* cr, const ImageFile& f);
void drawTrackName(cairo_t* cr, const ImageFile& f);
// cards.cpp
void drawTextCard(cairo_t* cr, const ImageFile& f);
void drawControlsPicture(cairo_t* cr, const ImageFile& f);
// panels.cpp
void drawPanel(cairo_t* cr, const ImageFile& f);
void drawTile(cairo_t* cr, const ImageFile& f);
void drawMoneyBar(cairo_t* cr, const ImageFile& f);
void drawUpgradeRow(cairo_t* cr, const ImageFile& f);
void drawRatingsLabel(cairo_t* cr, const ImageFile& f);
// hud.cpp
void drawCoin(cairo_t* cr, const ImageFile& f);
void drawPadlock(cairo_t* cr, const ImageFile& f);
void drawPauseIcon(cairo_t* cr, const ImageFile& f);
void drawStartTarget(cairo_t* cr, const ImageFile& f);
void drawFlag(cairo_t* cr, const ImageFile& f);
void drawStartFinish(cairo_t* cr, const ImageFile& f);
// awards.cpp
void drawCup(cairo_t* cr, const ImageFile& f);
void drawMapDot(cairo_t* cr, const ImageFile& f);
void drawHelmet(cairo_t* cr, const ImageFile& f);
// car_pictures.cpp
void drawCarSheet(cairo_t* cr, const ImageFile& f);
void drawClassBadge(cairo_t* cr, const ImageFile& f);
// car_side.cpp
void drawShopCar(cairo_t* cr, const ImageFile& f);

}  // namespace dh::assets

/*
 * Sends each manifest picture to the routine that draws it, chosen by its look alone. The same
 * ImageFile is handed on unchanged, and each routine reads from it the fields it needs, such as
 * size, caption, role or car class. Nothing is kept between calls, so pictures can be drawn in any
 * order.
 */
#include "draw.hpp"

namespace dh::assets {

void drawImage(cairo_t* cr, const ImageFile& f) {
  // There is no default case: a value without one falls out of the switch and leaves the picture
  // untouched. A new look needs its case here as well as its routine declared in draw.hpp.
  switch (f.look) {
    case Look::Background:
      return drawBackground(cr, f);
    case Look::GameTitle:
      return drawGameTitle(cr, f);
    case Look::Title:
      return drawTitle(cr, f);
    case Look::Button:
      return drawButton(cr, f);
    case Look::IconButton:
      return drawIconButton(cr, f);
    case Look::PedalButton:
      return drawPedalButton(cr, f);
    case Look::Banner:
      return drawBanner(cr, f);
    case Look::TextCard:
      return drawTextCard(cr, f);
    case Look::Panel:
      return drawPanel(cr, f);
    case Look::Tile:
      return drawTile(cr, f);
    case Look::MoneyBar:
      return drawMoneyBar(cr, f);
    case Look::Coin:
      return drawCoin(cr, f);
    case Look::Padlock:
      return drawPadlock(cr, f);
    case Look::PauseIcon:
      return drawPauseIcon(cr, f);
    case Look::StartTarget:
      return drawStartTarget(cr, f);
    case Look::Flag:
      return drawFlag(cr, f);
    case Look::StartFinish:
      return drawStartFinish(cr, f);
    case Look::Cup:
      return drawCup(cr, f);
    case Look::MapDot:
      return drawMapDot(cr, f);
    case Look::Helmet:
      return drawHelmet(cr, f);
    case Look::RoundNumber:
      return drawRoundNumber(cr, f);
    case Look::TrackName:
      return drawTrackName(cr, f);
    case Look::CarSheet:
      return drawCarSheet(cr, f);
    case Look::ShopCar:
      return drawShopCar(cr, f);
    case Look::ClassBadge:
      return drawClassBadge(cr, f);
    case Look::RatingsLabel:
      return drawRatingsLabel(cr, f);
    case Look::UpgradeRow:
      return drawUpgradeRow(cr, f);
    case Look::ControlsButton:
      return drawControlsButton(cr, f);
    case Look::ControlsPicture:
      return drawControlsPicture(cr, f);
  }
}

}  // namespace dh::assets

/*
 * Shows one page of listed races and runs the cycle of asking for a page and taking in its reply.
 * A paging tap saves the current state, records the new page and hands the request to the derived
 * screen; the reply then fills the rows, hides them or puts the saved state back. The rows and
 * buttons must have been built by buildBrowser first, and save() must come before send(), which
 * overwrites the page. A tap on a visible row stores its race in the globals and its track in the
 * profile, then leaves for the download.
 */
#include "online/race_browser.hpp"

#include "formats/race_list.hpp"
#include "online/ui/car_pictures.hpp"
#include "online/ui/text_helpers.hpp"
#include "platform/native/widgets.hpp"
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "shell/furniture.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys_tracks.hpp"

namespace dh::online {

using namespace browser_layout;

namespace {

// Indexed by Paging, so the order must stay that of the enum and of kPagingY.
constexpr std::array<const char*, 4> kPagingImages{"butup2", "butup1", "butdown1", "butdown2"};
constexpr Color kCellFill{0.10f, 0.09f, 0.08f, 0.78f};

size_t at(Paging p) {
  return static_cast<size_t>(p);
}

// Takes the left edge but places the rectangle by its centre: left 8 and width 50 give x 33. The y
// of 0 is relative to the row's group.
Rect* cell(Stage& stage, Group& row, float left, float width) {
  Rect* r = stage.newRect(row, left + width / 2, 0, width, kRowHeight, kCellFill);
  r->stroke = widgets::kPanelEdge;
  r->strokeWidth = 1;
  r->cornerRadius = 4;
  return r;
}

}  // namespace

void RaceBrowser::buildBrowser(Group& view, const Style& style) {
  // Stored before the rows are built, because buildRow reads the cell widths and the kind of first
  // cell from it.
  style_ = style;
  furniture::background(ctx, view);
  for (int i = 0; i < kRows; ++i) buildRow(view, i);
  for (size_t i = 0; i < paging_.size(); ++i) {
    const auto which = static_cast<Paging>(i);
    paging_[i] = furniture::button(
        ctx, view, kPagingImages[i], {kPagingX, kPagingY[i]}, [this, which] { onPaging(which); }, 40, 40);
    // Has to follow the button's creation, since setActive writes through the pointer just stored.
    setActive(which, false);
  }
  multilineText(ctx.platform.stage, view, style.hint, kHint.x, kHint.y, 9);
  furniture::button(
      ctx, view, "butbacksmall", kBackSmall, [this] { goBack(); }, 40, 40);
  ctx.globals.backFunc = [this] { goBack(); };
}

void RaceBrowser::buildRow(Group& view, int index) {
  Stage& stage = ctx.platform.stage;
  Row& row = rows_[static_cast<size_t>(index)];
  row.group = stage.newGroup(view);
  row.group->name = "row" + std::to_string(index + 1);
  row.group->y = kFirstRowY + kRowStep * static_cast<float>(index);
  row.group->isVisible = false;

  // `left` walks along the row, one cell and one gap at a time. With the default widths the cells
  // start at 8, 61, 241 and 309, and the last ends at 364, clear of the paging buttons at 455.
  float left = kRowLeft;
  std::vector<Rect*> cells;
  cells.push_back(cell(stage, *row.group, left, style_.firstCellWidth));
  // Only one of row.track and row.first is created; the other stays null, and showRaces tests for
  // that.
  const float firstCentre = left + style_.firstCellWidth / 2;
  if (style_.trackPictureFirst)
    row.track = stage.newImage(*row.group, "images/track1/track.png", 60, 30, firstCentre, 0);
  else
    row.first = stage.newText(*row.group, "", firstCentre, 0, 12);
  left += style_.firstCellWidth + kCellGap;

  cells.push_back(cell(stage, *row.group, left, style_.nameCellWidth));
  row.name = stage.newText(*row.group, "", left + 8, 0, 12, Anchor::Left);
  left += style_.nameCellWidth + kCellGap;

  cells.push_back(cell(stage, *row.group, left, kTextCellWidth));
  row.text = stage.newText(*row.group, "", left + kTextCellWidth / 2, 0, 12);
  left += kTextCellWidth + kCellGap;

  cells.push_back(cell(stage, *row.group, left, kCarCellWidth));
  row.car = stage.newImage(*row.group, "images/sprint1.png", 50, 30, left + kCarCellWidth / 2, 0);

  // Every cell chooses the row's race; the pictures and texts on them let the tap through.
  for (Rect* c : cells)
    c->onTap = [this, index](const TapEvent&) { choose(rows_[static_cast<size_t>(index)]); };
}

// The flag is what blocks a tap, in onPaging; the alpha only shows it, so both change together
// here.
void RaceBrowser::setActive(Paging which, bool active) {
  active_[at(which)] = active;
  paging_[at(which)]->alpha = active ? 1.0f : 0.5f;
}

void RaceBrowser::hideRows() {
  for (Row& row : rows_) row.group->isVisible = false;
}

void RaceBrowser::save() {
  saved_ = {page_, active_};
  saveExtra();
}

void RaceBrowser::send(long page, std::optional<Paging> paging) {
  // Set before the reply arrives, because showRaces numbers the rows and decides the buttons from
  // it.
  page_ = page;
  setBusy(true);
  request(page, paging);
}

void RaceBrowser::onPaging(Paging which) {
  if (!active_[at(which)]) return;
  // Saved while the buttons still have their state from before the tap; after the loop below, a
  // failure would restore them all as inactive.
  save();
  long page = page_;
  switch (which) {
    case Paging::First:
      page = 1;
      break;
    case Paging::Previous:
      page = page_ - 1;
      break;
    case Paging::Next:
      page = page_ + 1;
      break;
    case Paging::Last:
      page = format::lastPage(total_);
      break;
  }
  send(page, which);
  // Inactive until the reply, so no second page can be asked for meanwhile.
  for (size_t i = 0; i < paging_.size(); ++i) setActive(static_cast<Paging>(i), false);
}

void RaceBrowser::onReply(const ListReply& reply) {
  setBusy(false);
  switch (reply.outcome) {
    case ListOutcome::Races:
      showRaces(reply);
      break;
    case ListOutcome::NothingFound:
      hideRows();
      // Nothing to page through: a button left active would only ask for more of nothing.
      total_ = 0;
      for (size_t i = 0; i < paging_.size(); ++i) setActive(static_cast<Paging>(i), false);
      nothingFound();
      break;
    case ListOutcome::Malformed:
      // The rows and total_ have not been touched by this reply, so the page and buttons go back
      // to match them.
      page_ = saved_.page;
      for (size_t i = 0; i < paging_.size(); ++i) setActive(static_cast<Paging>(i), saved_.active[i]);
      restoreExtra();
      alert(alerts::kListFailed);
      break;
  }
}

void RaceBrowser::showRaces(const ListReply& reply) {
  Stage& stage = ctx.platform.stage;
  for (size_t i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    // A page with fewer races than rows hides the rest, which would otherwise still show an
    // earlier page.
    if (i >= reply.races.size()) {
      row.group->isVisible = false;
      continue;
    }
    // The row keeps the whole race, so choose() works from the full values and not from the texts
    // shortened below.
    row.race = reply.races[i];
    // Numbering runs on across pages: with five rows, the third row of page 3 is 5 * 2 + 2 + 1 =
    // 13.
    if (row.first) row.first->setText(std::to_string(kRows * (page_ - 1) + static_cast<long>(i) + 1));
    if (row.track)
      stage.setImageFile(*row.track, "images/track" + std::to_string(row.race.track) + "/track.png");
    row.name->setText(fitText(stage.textMeasure(), row.race.userName, 12, style_.nameCellWidth - 14));
    row.text->setText(fitText(stage.textMeasure(), row.race.text, 12, kTextCellWidth - 6));
    stage.setImageFile(*row.car, carPicture(row.race.carType, row.race.car));
    row.group->isVisible = true;
  }
  total_ = reply.total;
  // The division is done in doubles so that a part-filled last page counts: 11 races give 2.2, so
  // page 2 still has a next one, while 10 give 2.0 and it has none.
  const bool more = static_cast<double>(total_) / kRows > static_cast<double>(page_);
  setActive(Paging::Next, more);
  setActive(Paging::Last, more);
  setActive(Paging::Previous, page_ > 1);
  setActive(Paging::First, page_ > 1);
}

void RaceBrowser::choose(const Row& row) {
  // A hidden row may still hold the race of an earlier page, which must not be chosen.
  if (!row.group->isVisible) return;
  Globals& g = ctx.globals;
  const ListedRace& race = row.race;
  g.DownloadRace = race.raceId;
  g.OtherCar = race.car;
  g.SideID = race.startSide;
  g.CarType = race.carType;
  g.CarNumber = race.carNumber;
  Profile profile = ctx.profile();
  profile.set(keys::kTrackID, trackOfChoice(race));
  profile.save();
  g.GoBackMulti = style_.sceneName;
  // Runs after the choice is stored and before the scene is left, so a screen can still clear up
  // its own widgets.
  beforeDownload();
  leave("download");
}

}  // namespace dh::online

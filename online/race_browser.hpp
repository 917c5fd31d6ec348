#pragma once
// What the race list ("downloadrace") and the search list ("searchrace") share: five rows of a
// listed race each (first cell, uploader, the service's text, the car), the four paging
// buttons, the hint and the small Back button. A tap on any cell of a shown row chooses that
// race for download. Before each request the page, the track and the buttons are saved, so a
// failed request puts them back.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "formats/race_list.hpp"
#include "online/online_scene.hpp"

namespace dh::online {

namespace browser_layout {
inline constexpr int kRows = format::kRacesPerPage;  // a row for each race of a page
inline constexpr float kFirstRowY = 84, kRowStep = 40, kRowHeight = 35;
inline constexpr float kRowLeft = 8, kCellGap = 3;
inline constexpr float kTextCellWidth = 65, kCarCellWidth = 55;
inline constexpr float kPagingX = 455;
// First page and previous page at the top, next page and last page at the bottom.
inline constexpr std::array<float, 4> kPagingY{84, 130, 198, 244};
inline constexpr Point kHint{405, 292};
inline constexpr Point kBackSmall{455, 25};
}  // namespace browser_layout

// Which paging button: in the order of browser_layout::kPagingY.
enum class Paging { First, Previous, Next, Last };

class RaceBrowser : public OnlineScene {
 public:
  using OnlineScene::OnlineScene;

  struct Style {
    float firstCellWidth = 50;
    float nameCellWidth = 177;
    bool trackPictureFirst = false;  // search list: the race's track; race list: the row number
    const char* hint = "";
    const char* sceneName = "";  // where the online race settings return to
  };

 protected:
  // The rows, the paging buttons, the hint and Back; rows hidden and buttons inactive.
  void buildBrowser(Group& view, const Style& style);
  // Back and the device back key.
  virtual void goBack() = 0;
  // Sends the list request for `page`; `paging` names the paging button that asked, if any.
  virtual void request(long page, std::optional<Paging> paging) = 0;
  // The track stored as "TrackID" when a row is chosen.
  virtual int trackOfChoice(const ListedRace& race) const = 0;
  // Just before leaving for the download (the search list removes its name field).
  virtual void beforeDownload() {}
  // The list reply "NAN".
  virtual void nothingFound() = 0;
  // The screen's own state saved with the page and the buttons, put back after a failure.
  virtual void saveExtra() {}
  virtual void restoreExtra() {}

  // Saves the page, the buttons and the screen's own state before a request changes them.
  void save();
  // Shows the activity indicator and sends the request for `page`.
  void send(long page, std::optional<Paging> paging = std::nullopt);
  void hideRows();
  long page() const { return page_; }

 private:
  struct Saved {
    long page = 1;
    std::array<bool, 4> active{};
  };
  struct Row {
    Group* group = nullptr;
    Text* first = nullptr;
    Image* track = nullptr;
    Text* name = nullptr;
    Text* text = nullptr;
    Image* car = nullptr;
    ListedRace race;
  };
  void buildRow(Group& view, int index);
  void onPaging(Paging which);
  void setActive(Paging which, bool active);
  void onReply(const ListReply& reply);
  void showRaces(const ListReply& reply);
  void choose(const Row& row);

  Style style_;
  std::array<Row, browser_layout::kRows> rows_{};
  std::array<Image*, 4> paging_{};
  std::array<bool, 4> active_{};
  long page_ = 1;
  long total_ = 0;
  Saved saved_;

 protected:
  // The handler every list request answers to.
  auto replyHandler() {
    return whileShown([this](const ListReply& reply) { onReply(reply); });
  }
};

}  // namespace dh::online

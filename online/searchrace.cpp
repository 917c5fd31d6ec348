// The search list "searchrace": the races of the players whose name the player types, five to
// a page, each with the picture of its track. Tapping a race downloads it.
#include "online/searchrace.hpp"

#include "online/protocol/names.hpp"
#include "online/race_browser.hpp"
#include "platform/native/native.hpp"
#include "platform/platform.hpp"
#include "shell/furniture.hpp"

namespace dh::online {
namespace {

using namespace search_layout;

class SearchList : public RaceBrowser {
 public:
  using RaceBrowser::RaceBrowser;

  void create(Group& view) override {
    buildBrowser(view, {.firstCellWidth = 70,
                        .nameCellWidth = 167,
                        .trackPictureFirst = true,
                        .hint = "Tap the race you want\nto download and race!",
                        .sceneName = "searchrace"});
    field_ = view.add<TextField>(ctx.platform.stage, ctx.platform.input, kFieldWidth, kFieldHeight,
                                 kFieldTextSize, true);
    field_->x = kField.x;
    field_->y = kField.y;
    field_->setPlaceholder("Driver name");
    field_->onInput = [this](const std::string& phase, const std::string&) {
      if (phase == "submitted") field_->blur();
    };
    furniture::button(
        ctx, view, "butsearchuser", kSearch, [this] { search(); }, 120, 40);
  }

 private:
  void search() {
    if (!field_) return;
    field_->blur();
    searchName_ = cleanTypedName(field_->text());
    field_->setText(searchName_);
    save();
    // A new name is looked up from its first page.
    send(1);
  }

  void request(long page, std::optional<Paging> paging) override {
    service().search(searchName_, page, paging.has_value(), paging == Paging::Next, replyHandler());
  }

  void goBack() override {
    removeField();
    leave("multi");
  }
  void beforeDownload() override { removeField(); }
  int trackOfChoice(const ListedRace& race) const override { return race.track; }
  void nothingFound() override { alert(alerts::kNoRacesFound); }

  void removeField() {
    if (!field_) return;
    field_->blur();
    field_->removeSelf();
    field_ = nullptr;
  }

  TextField* field_ = nullptr;
  std::string searchName_;
};

const SceneRegistration registration{"searchrace",
                                     [](AppContext& c) { return std::make_unique<SearchList>(c); }};

}  // namespace
}  // namespace dh::online

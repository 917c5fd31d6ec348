// The race list "downloadrace": the uploaded races of one track, fastest first, five to a page,
// with a chooser of the track. Tapping a race downloads it.
#include "online/downloadrace.hpp"

#include "online/race_browser.hpp"
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "race/data/game_counts.hpp"
#include "shell/furniture.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys_tracks.hpp"

namespace dh::online {
namespace {

using namespace race_list_layout;

class RaceList : public RaceBrowser {
 public:
  using RaceBrowser::RaceBrowser;

  void create(Group& view) override {
    const double stored = ctx.profile().whole(keys::kTrackID);
    track_ = stored >= 1 && stored <= kTracks ? static_cast<int>(stored) : 1;
    buildBrowser(view, {.firstCellWidth = 50,
                        .nameCellWidth = 177,
                        .trackPictureFirst = false,
                        .hint = "Tap the user you want\nto download and race!",
                        .sceneName = "downloadrace"});
    Stage& stage = ctx.platform.stage;
    furniture::button(
        ctx, view, "butspeedway1", kPreviousTrack, [this] { stepTrack(-1); }, 120, 40);
    // Made with the pictures of the track shown: an image is never without its file.
    trackPicture_ = stage.newImage(view, trackPicture(track_), 60, 30, kTrackPicture.x, kTrackPicture.y);
    trackName_ = stage.newImage(view, trackName(track_), 75, 30, kTrackName.x, kTrackName.y);
    furniture::button(
        ctx, view, "butspeedway2", kNextTrack, [this] { stepTrack(+1); }, 120, 40);
    showTrack();
    save();
    send(1);
  }

 private:
  void goBack() override { leave("multi"); }

  void request(long page, std::optional<Paging>) override {
    service().raceList(track_, page, replyHandler());
  }

  int trackOfChoice(const ListedRace&) const override { return track_; }
  void nothingFound() override {}
  void saveExtra() override { savedTrack_ = track_; }
  void restoreExtra() override {
    track_ = savedTrack_;
    showTrack();
  }

  // Previous from track 1 is track 10, next from track 10 is track 1; each change shows page 1.
  void stepTrack(int step) {
    save();
    track_ = (track_ - 1 + step + kTracks) % kTracks + 1;
    showTrack();
    send(1);
  }

  static std::string trackPicture(int track) { return "images/track" + std::to_string(track) + "/track.png"; }
  static std::string trackName(int track) { return "images/speedway" + std::to_string(track) + ".png"; }
  void showTrack() {
    Stage& stage = ctx.platform.stage;
    stage.setImageFile(*trackPicture_, trackPicture(track_));
    stage.setImageFile(*trackName_, trackName(track_));
  }

  int track_ = 1;
  int savedTrack_ = 1;
  Image* trackPicture_ = nullptr;
  Image* trackName_ = nullptr;
};

const SceneRegistration registration{"downloadrace",
                                     [](AppContext& c) { return std::make_unique<RaceList>(c); }};

}  // namespace
}  // namespace dh::online

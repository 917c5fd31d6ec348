// The track selection "selecttrack": the ten speedways on one strip that slides under the
// stage; Continue stores the track and goes on to the race settings of the mode.
#include <array>
#include <string>

#include "platform/motion/transitions.hpp"
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "race/data/game_counts.hpp"
#include "race/data/track_names.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys_tracks.hpp"

namespace dh {
namespace {

// Shows one track picture at a time and lets the player step through them. The shown track's
// number drives everything: it places each picture, sets its opacity, picks the name and dims the
// arrows. Creating the scene reads that number from the profile, browsing changes it in memory
// only, and continuing writes it back before moving on. The game mode, read once at creation,
// decides which scene follows in either direction.
constexpr float kStageX = 240, kStageY = 160;
constexpr float kStripSpacing = 250;  // between neighbouring track pictures
constexpr float kPictureWidth = 180, kPictureHeight = 90;
constexpr float kArrowInset = 38;
constexpr float kNameY = 247;
constexpr double kSlideMs = 500;
constexpr float kDimmed = 0.5f;
constexpr Color kNameColour{1, 0.84f, 0.3f, 1};

class SelectTrack : public Scene {
 public:
  using Scene::Scene;

  void create(Group& view) override {
    multi_ = ctx.globals.GameType.value_or("") == "multi";
    const int stored = static_cast<int>(ctx.profile().whole(keys::kTrackID));
    // Settled before any picture is built, since stripX and the opacities depend on it. A stored 0
    // or a number above kTracks falls back to track 1, which keeps index() inside the array.
    shown_ = stored >= 1 && stored <= kTracks ? stored : 1;

    Stage& stage = ctx.platform.stage;
    furniture::background(ctx, view);
    furniture::title(ctx, view, "speedway");
    furniture::CoinPanel coins(ctx, view);
    stage.newImage(view, "images/carbg2.png", 210, 140, kStageX, kStageY);
    for (int n = 1; n <= kTracks; ++n) {
      Image* pic = stage.newImage(view, "images/track" + std::to_string(n) + "/track.png", kPictureWidth,
                                  kPictureHeight, stripX(n), kStageY);
      pic->alpha = n == shown_ ? 1.0f : 0.0f;
      pic->name = "track" + std::to_string(n);
      tracks_[index(n)] = pic;
    }
    Rect* strip = stage.newRect(view, kStageX, kNameY, 200, 24, Color{0, 0, 0, 0.55f});
    strip->cornerRadius = 12;
    name_ = stage.newText(view, std::string(trackName(shown_)), kStageX, kNameY, 16);
    name_->setStyle({.size = 16, .color = kNameColour, .bold = true});
    name_->name = "trackname";

    using furniture::kSmallButton;
    left_ = furniture::button(
        ctx, view, "butleft", {kArrowInset, kStageY}, [this] { browse(-1); }, kSmallButton, kSmallButton);
    right_ = furniture::button(
        ctx, view, "butright", {kContentWidth - kArrowInset, kStageY}, [this] { browse(+1); }, kSmallButton,
        kSmallButton);
    setArrows();
    furniture::button(ctx, view, "butcontinue", furniture::kForwardPosition, [this] { carry(); });
    furniture::backButton(ctx, view, [this] { back(); });
  }

 private:
  // Tracks count from 1 and the array from 0. Track 0 would wrap to a huge size_t, so callers stay
  // within 1 to kTracks.
  static size_t index(int track) { return static_cast<size_t>(track - 1); }
  // Track n's place on the strip while `shown` is on the stage.
  float stripX(int n) const { return kStageX + kStripSpacing * static_cast<float>(n - shown_); }

  void setArrows() {
    left_->alpha = shown_ == 1 ? kDimmed : 1.0f;
    right_->alpha = shown_ == kTracks ? kDimmed : 1.0f;
  }

  void browse(int by) {
    const int next = shown_ + by;
    // A tap during a slide is dropped, not queued, and the strip does not wrap round at its ends.
    if (sliding_ || next < 1 || next > kTracks) return;
    sliding_ = true;
    // Changed before the loop, so stripX already gives the places the pictures slide to.
    shown_ = next;
    setArrows();
    name_->setText(std::string(trackName(shown_)));
    for (int n = 1; n <= kTracks; ++n) {
      Image& pic = *tracks_[index(n)];
      std::function<void()> done;
      // Only the arriving picture's transition reopens browsing; the others get an empty callback.
      if (n == shown_) done = [this] { sliding_ = false; };
      ctx.platform.transitions.to(
          pic, {.x = stripX(n), .alpha = n == shown_ ? 1.0f : 0.0f},
          {.timeMs = kSlideMs, .delayMs = 0, .easing = easing::inOutExpo, .onComplete = std::move(done)});
    }
  }

  // Continuing in mid-slide stores the track that is arriving, because browse has already moved
  // shown_.
  void carry() {
    Profile profile = ctx.profile();
    profile.set(keys::kTrackID, shown_);
    profile.save();
    ctx.gotoScene(multi_ ? "multiracesettings" : "racesettings");
  }

  // Leaves without saving, so the profile keeps its earlier track.
  void back() { ctx.gotoScene(multi_ ? "multi" : "selectcar"); }

  bool multi_ = false;
  int shown_ = 1;
  bool sliding_ = false;
  std::array<Image*, kTracks> tracks_{};
  Text* name_ = nullptr;
  Image *left_ = nullptr, *right_ = nullptr;
};

const SceneRegistration registration{"selecttrack",
                                     [](AppContext& c) { return std::make_unique<SelectTrack>(c); }};

}  // namespace
}  // namespace dh

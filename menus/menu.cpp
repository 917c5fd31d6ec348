// The main menu "menu": the hub of the game. Three sets of controls take turns on screen (the
// front set, the race set and the settings panel); the fixed column leads to more games, the
// store page and the info screen. It also sends the best laps to the leaderboards.
#include <array>

#include "build_settings.hpp"
#include "menus/leaderboard_scores.hpp"
#include "menus/menu_layout.hpp"
#include "platform/device/device.hpp"
#include "platform/files/asset_parts.hpp"
#include "platform/leaderboards/leaderboards.hpp"
#include "platform/leaderboards/local_leaderboards.hpp"
#include "platform/motion/transitions.hpp"
#include "platform/native/native.hpp"
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "race/data/game_counts.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys.hpp"
#include "shell/profile_keys_online.hpp"
#include "shell/profile_keys_tracks.hpp"

namespace dh {
namespace {

using namespace menu;

enum class MenuSet { Front, Race, Settings };

constexpr double kMusicPollMs = 250;

class Menu : public Scene {
 public:
  using Scene::Scene;

  ~Menu() override { ctx.platform.device.removeInputKindListener(inputKindId_); }

  void create(Group& view) override {
    Stage& stage = ctx.platform.stage;
    Profile profile = ctx.profile();
    soundOn_ = profile.flag(keys::kSoundOn);
    vibeOn_ = profile.flag(keys::kVibeOn);
    difficulty_ = profile.whole(keys::kDifficulty);
    camera_ = profile.whole(keys::kCamera);
    controls_ = profile.whole(keys::kButConfig);

    if (soundOn_) startMusic();

    furniture::background(ctx, view);
    stage.newImage(view, "images/title.png", 360, 80, 200, 90);
    coins_ = std::make_unique<furniture::CoinPanel>(ctx, view);

    buildFrontSet(view);
    buildRaceSet(view);
    buildFixed(view);
    buildSettingsPanel(view);

    after(500, [this] { signIn(); });
    ctx.globals.backFunc = [this] { askExit(); };
  }

 private:
  // --- building -------------------------------------------------------------------------
  Image* place(Group& parent, const Control& c, bool home, std::function<void()> onTap) {
    Image* img = furniture::button(ctx, parent, std::string(c.image), {home ? c.homeX : c.awayX, c.homeY},
                                   std::move(onTap), c.width, c.height);
    img->isVisible = home;
    return img;
  }

  // Only the set that is on screen, or on its way in, answers taps: a control of a set that
  // is sliding away does nothing, so two sets never come in at once.
  std::function<void()> whenShown(MenuSet set, std::function<void()> action) {
    return [this, set, action = std::move(action)] {
      if (shown_ == set) action();
    };
  }

  void buildFrontSet(Group& view) {
    const auto front = [&](FrontControl c, std::function<void()> action) {
      front_[c] = place(view, kFrontSet[c], true, whenShown(MenuSet::Front, std::move(action)));
    };
    front(kSingle, [this] { showRaceSet(); });
    front(kMulti, [this] {
      // Offline (a phone with no signal, the browser game started from its cache) the online
      // mode says what it needs rather than failing on its first request.
      if (!ctx.platform.device.connected()) {
        ctx.platform.native.showAlert(
            "No Connection", "Online races need a connection. Connect to the internet and try again.",
            {"OK"});
        return;
      }
      ctx.gotoScene(ctx.profile().amount(keys::kUserID) == 0 ? "signup" : "multi");
    });
    front(kShop, [this] {
      ctx.globals.GameType = "Shop";
      ctx.gotoScene("selectcar");
    });
    front(kSettings, [this] { showSettings(); });
    front(kLeader, [this] { showLeaderboards(); });
  }

  void buildRaceSet(Group& view) {
    const auto race = [&](RaceControl c, std::function<void()> action) {
      race_[c] = place(view, kRaceSet[c], false, whenShown(MenuSet::Race, std::move(action)));
    };
    race(kChampionship, [this] {
      ctx.globals.GameType = "Champ";
      ctx.gotoScene("startchamp");
    });
    race(kSingleRace, [this] {
      ctx.globals.GameType = "Single";
      ctx.gotoScene("selectcar");
    });
    race(kRaceBack, [this] { raceSetBack(); });
  }

  void buildFixed(Group& view) {
    place(view, kFixed[kMore], true, [this] { ctx.gotoScene("more"); });
    place(view, kFixed[kRate], true, [this] { ctx.platform.device.openUrl(settings::storeUrl); });
    place(view, kFixed[kInfo], true, [this] { ctx.gotoScene("info"); });
  }

  void buildSettingsPanel(Group& view) {
    Stage& stage = ctx.platform.stage;
    panel_ = stage.newGroup(view);
    panel_->name = "settings";
    panel_->x = kAway;
    panel_->isVisible = false;

    const auto inPanel = [this](std::function<void()> action) {
      return whenShown(MenuSet::Settings, std::move(action));
    };
    furniture::button(ctx, *panel_, "butsoundon", {kSoundX, kSoundY}, inPanel([this] { toggleSound(); }));
    soundOff_ = stage.newImage(*panel_, "images/butsoundoff.png", 180, 60, kSoundX, kSoundY);
    soundOff_->alpha = soundOn_ ? 0 : 1;

    furniture::button(ctx, *panel_, "butvibeon", {kVibeX, kVibeY}, inPanel([this] { toggleVibration(); }));
    vibeOff_ = stage.newImage(*panel_, "images/butvibeoff.png", 180, 60, kVibeX, kVibeY);
    vibeOff_->alpha = vibeOn_ ? 0 : 1;

    // In each stack only the lowest image has the handler; the others let taps through, and
    // stay at 0.01 rather than 0 so the stack stays tappable whichever value shows.
    for (int i = 0; i < 3; ++i) {
      const std::string dif = "butdif" + std::to_string(i + 1);
      difficulty_images_[static_cast<size_t>(i)] =
          i == 0 ? furniture::button(ctx, *panel_, dif, {kDifficultyX, kDifficultyY},
                                     inPanel([this] { stepDifficulty(); }))
                 : stage.newImage(*panel_, "images/" + dif + ".png", 180, 60, kDifficultyX, kDifficultyY);
    }
    for (int i = 0; i < 3; ++i) {
      const std::string cam = "camera" + std::to_string(i + 1);
      camera_images_[static_cast<size_t>(i)] =
          i == 0
              ? furniture::button(ctx, *panel_, cam, {kCameraX, kCameraY}, inPanel([this] { stepCamera(); }))
              : stage.newImage(*panel_, "images/" + cam + ".png", 180, 60, kCameraX, kCameraY);
    }
    for (int i = 0; i < 3; ++i) {
      const std::string name = controlsPicture(i + 1);
      controls_images_[static_cast<size_t>(i)] =
          i == 0 ? furniture::button(ctx, *panel_, name, {kControlsX, kControlsY},
                                     inPanel([this] { stepControls(); }))
                 : stage.newImage(*panel_, "images/" + name + ".png", 180, 60, kControlsX, kControlsY);
    }
    // The pictures follow the controls in use: keys once a keyboard is used, touches once the
    // screen is touched.
    inputKindId_ = ctx.platform.device.addInputKindListener([this] {
      for (int i = 0; i < 3; ++i) {
        Image& image = *controls_images_[static_cast<size_t>(i)];
        ctx.platform.stage.setImageFile(image, "images/" + controlsPicture(i + 1) + ".png");
        if (!image.name.empty()) image.name = controlsPicture(i + 1);
      }
    });
    showStack(difficulty_images_, difficulty_);
    showStack(camera_images_, camera_);
    showStack(controls_images_, controls_);

    furniture::button(ctx, *panel_, "butback", {kPanelBackX, kPanelBackY},
                      inPanel([this] { settingsBack(); }));
  }

  // The race's controls in a layout: with the keys that hold them while a keyboard is in use.
  std::string controlsPicture(int layout) const {
    return (ctx.platform.device.hasKeyboard() ? "butcontrolskeys" : "butcontrols") + std::to_string(layout);
  }

  static void showStack(std::array<Image*, 3>& stack, int value) {
    for (int i = 0; i < 3; ++i) stack[static_cast<size_t>(i)]->alpha = (i + 1 == value) ? 1.0f : 0.01f;
  }

  // --- slides ---------------------------------------------------------------------------
  // A set called back while it is still leaving turns round from where it is. A set that has
  // left is hidden: a window wider than the content area would show it in its margin.
  void slide(Node& node, float x, bool comingIn) {
    ctx.platform.transitions.cancelAll(node);
    if (comingIn) node.isVisible = true;
    Node* moving = &node;
    ctx.platform.transitions.to(node, {.x = x},
                                {.timeMs = kSlideMs,
                                 .delayMs = comingIn ? kComeInDelayMs : 0.0,
                                 .easing = easing::inOutExpo,
                                 .onComplete = [moving, comingIn] { moving->isVisible = comingIn; }});
  }
  void frontSetTo(bool home, bool comingIn) {
    for (size_t i = 0; i < kFrontSet.size(); ++i)
      slide(*front_[i], home ? kFrontSet[i].homeX : kFrontSet[i].awayX, comingIn);
  }
  void raceSetTo(bool home, bool comingIn) {
    for (size_t i = 0; i < kRaceSet.size(); ++i)
      slide(*race_[i], home ? kRaceSet[i].homeX : kRaceSet[i].awayX, comingIn);
  }
  void showRaceSet() {
    shown_ = MenuSet::Race;
    frontSetTo(false, false);
    raceSetTo(true, true);
  }
  void raceSetBack() {
    shown_ = MenuSet::Front;
    raceSetTo(false, false);
    frontSetTo(true, true);
  }
  void showSettings() {
    shown_ = MenuSet::Settings;
    frontSetTo(false, false);
    slide(*panel_, 0, true);
  }
  void settingsBack() {
    shown_ = MenuSet::Front;
    slide(*panel_, kAway, false);
    frontSetTo(true, true);
  }

  // --- settings -------------------------------------------------------------------------
  void startMusic() {
    // Coming back to the menu lets the music play on rather than start it over.
    const ChannelState music = ctx.platform.audio.channel(2);
    if (music.playing && music.file.find("music") != std::string::npos) return;
    // A build that fetches the music late (the browser) starts it once it is in.
    if (ctx.platform.assetParts.need(std::string(
            kSharedSounds[static_cast<size_t>(SharedSound::MenuMusic)].file)) == PartState::Loading) {
      after(kMusicPollMs, [this] {
        if (soundOn_) startMusic();
      });
      return;
    }
    ctx.sounds.play(ctx.platform.audio, SharedSound::MenuMusic, 2);
  }

  void toggleSound() {
    Profile profile = ctx.profile();
    if (soundOn_) {
      soundOff_->alpha = 1;
      soundOn_ = false;
      ctx.platform.audio.stopAll();
    } else {
      soundOff_->alpha = 0;
      soundOn_ = true;
      startMusic();
    }
    profile.set(keys::kSoundOn, soundOn_);
    profile.save();
  }

  void toggleVibration() {
    Profile profile = ctx.profile();
    vibeOn_ = !vibeOn_;
    vibeOff_->alpha = vibeOn_ ? 0 : 1;
    profile.set(keys::kVibeOn, vibeOn_);
    if (vibeOn_) ctx.platform.device.vibrate();
    profile.save();
  }

  static int next(int value) { return value >= 3 ? 1 : value + 1; }

  // Difficulty and camera: each tap adds one, 3 goes round to 1; stored and shown at once.
  void stepSetting(const keys::WholeKey& key, int& value, std::array<Image*, 3>& stack) {
    value = next(value);
    Profile profile = ctx.profile();
    profile.set(key, value);
    profile.save();
    showStack(stack, value);
  }
  void stepDifficulty() { stepSetting(keys::kDifficulty, difficulty_, difficulty_images_); }
  void stepCamera() { stepSetting(keys::kCamera, camera_, camera_images_); }
  void stepControls() { stepSetting(keys::kButConfig, controls_, controls_images_); }

  // --- leaderboards ---------------------------------------------------------------------
  // The sign-in's answers may arrive after the menu is gone, so they reach only the
  // application context, never the scene.
  void signIn() {
    AppContext& c = ctx;
    if (c.globals.GoogleInit) {
      requestLocalPlayer(c);
      return;
    }
    c.platform.leaderboards.init([&c](const LeaderboardEvent& e) {
      c.globals.GoogleInit = true;
      if (e.isError) return;
      c.platform.leaderboards.login(true, [&c](const LeaderboardEvent& answer) {
        requestLocalPlayer(c);
        c.globals.EventLog = answer.type;
      });
    });
  }

  static void requestLocalPlayer(AppContext& c) {
    c.platform.leaderboards.loadLocalPlayer([&c](const LeaderboardEvent& e) {
      c.globals.EventLog = e.type;
      sendScores(c, kNoLapScoreOnEntry, nullptr);
    });
  }

  static void sendScores(AppContext& c, double noLapScore, std::function<void()> afterLast) {
    Profile profile = c.profile();
    for (int n = 1; n <= kTracks; ++n) {
      const double score = leaderboardScore(profile.decimal(keys::kBestLap, n), noLapScore);
      Leaderboards::Listener onAnswer;
      if (n == kTracks && afterLast) onAnswer = [afterLast](const LeaderboardEvent&) { afterLast(); };
      c.platform.leaderboards.setHighScore(settings::leaderboardId(n), score,
                                           profile.text(keys::kBestLapRace, n), onAnswer);
    }
  }

  void showLeaderboards() {
    Globals& g = ctx.globals;
    if (!g.GoogleInit || g.EventLog == "login") {
      ctx.platform.native.showAlert("Login Required!",
                                    "Please close the app and reopen it to enable Google Play Game Services",
                                    {"Dismiss"});
      return;
    }
    ctx.platform.native.setActivityIndicator(true);
    AppContext& c = ctx;
    sendScores(c, kNoLapScoreFromButton, [&c] {
      c.platform.native.setActivityIndicator(false);
      c.platform.leaderboards.showLeaderboards();
    });
  }

  // --- leaving --------------------------------------------------------------------------
  void askExit() {
    AppContext& c = ctx;
    ctx.platform.native.showAlert("Exit Game?", "Are you sure you would like to exit this game?",
                                  {"OK", "Cancel"}, [&c](int index) {
                                    if (index == 1) c.platform.device.quit();
                                  });
  }

  std::unique_ptr<furniture::CoinPanel> coins_;
  MenuSet shown_ = MenuSet::Front;  // the set on screen or on its way in
  std::array<Image*, 5> front_{};
  std::array<Image*, 3> race_{};
  Group* panel_ = nullptr;
  Image* soundOff_ = nullptr;
  Image* vibeOff_ = nullptr;
  std::array<Image*, 3> difficulty_images_{};
  std::array<Image*, 3> camera_images_{};
  std::array<Image*, 3> controls_images_{};
  bool soundOn_ = true, vibeOn_ = true;
  int difficulty_ = 2, camera_ = 2, controls_ = 1;
  ListenerList::Id inputKindId_ = 0;
};

const SceneRegistration registration{"menu", [](AppContext& c) { return std::make_unique<Menu>(c); }};

}  // namespace
}  // namespace dh

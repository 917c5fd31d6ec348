#pragma once
// Every service of the platform, built once at start-up and handed to the game through its
// application context. A backend (window or headless) feeds it input and draws its stage.
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ads/house_ads.hpp"
#include "platform/audio/audio.hpp"
#include "platform/device/device.hpp"
#include "platform/display/stage.hpp"
#include "platform/files/asset_parts.hpp"
#include "platform/files/files.hpp"
#include "platform/input/input.hpp"
#include "platform/input/pad_input.hpp"
#include "platform/leaderboards/leaderboards.hpp"
#include "platform/motion/frame_clock.hpp"
#include "platform/motion/timers.hpp"
#include "platform/motion/transitions.hpp"
#include "platform/native/native.hpp"
#include "platform/net/http_client.hpp"
#include "platform/render/ttf_text.hpp"
#include "platform/store/key_value_store.hpp"

namespace dh {

struct PlatformOptions {
  std::filesystem::path assetDir;
  std::filesystem::path documentsDir;
  std::filesystem::path temporaryDir;
  bool deviceAudio = true;  // false: no sound device (headless)
  AdFill adFill = AdFill::Fill;
  bool leaderboardsFail = false;
  std::vector<LeaderboardInfo> leaderboards;
  // Headless: each frame first waits for the requests under way, so a reply always comes on
  // the frame after its request and a scripted run does not depend on the machine's speed.
  bool waitForNetwork = false;
  // https: the certificates to trust instead of the system's (empty: the system's).
  std::filesystem::path serverCertificates{};
};

class Platform {
 public:
  explicit Platform(const PlatformOptions& options);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  TtfFonts fonts;
  Stage stage;
  // The stage's layers, bottom to top: scenes, adverts, native dialogs, the keyboard focus.
  Group& sceneLayer;
  Group& adLayer;
  Group& nativeLayer;
  Group& focusLayer;
  FrameClock clock;
  Timers timers;
  Transitions transitions;
  Input input;
  PadInput pad{input};
  std::unique_ptr<Audio> audio;
  Files files;
  AssetParts assetParts;
  KeyValueStore store;
  Device device;
  Native native;
  HouseAds ads;
  HttpClient net;
  Leaderboards leaderboards;

  // Run once a frame after input, before timers: where network replies are delivered.
  std::vector<std::function<void()>> pollers;
  // Run at the end of a frame's update, before drawing: where a requested scene change happens.
  std::vector<std::function<void()>> beforeDraw;

  // One frame of the game without drawing, in the fixed order: input, network replies, due
  // timers, transitions, frame listeners, steppers (physics and its contacts), audio,
  // sprites, then the before-draw hooks.
  void runFrame();
  // Input that arrives between frames (the headless runner's taps) is handled at once, at
  // the current time, with the scene change it asks for.
  void dispatchInputNow();

  // The top-left corner of the visible screen in content units (negative under letterbox).
  Point screenOrigin{0, 0};

 private:
  void afterUpdate();
};

// Draws the stage with content mapped to the target by contentToScreen.
void drawStage(Stage& stage, Canvas& canvas, const Affine& contentToScreen);

}  // namespace dh

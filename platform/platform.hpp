#pragma once
// Every service of the platform, built once at start-up and handed to the game through its
// application context. A backend (window or headless) feeds it input and draws its stage.
// The services are only named here: a file includes the header of each service it uses.
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/affine.hpp"

namespace dh {

struct PlatformOptions;  // platform_options.hpp
class AssetParts;
class Audio;
class Canvas;
class Device;
class Files;
class FrameClock;
class Group;
class HouseAds;
class HttpClient;
class Input;
class KeyValueStore;
class Leaderboards;
class Native;
class PadInput;
class Stage;
class Timers;
class Transitions;
class TtfFonts;
class VisibleScreen;

class Platform {
  struct Services;
  std::unique_ptr<Services> services_;  // built first: the references below are into it

 public:
  explicit Platform(const PlatformOptions& options);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  TtfFonts& fonts;
  Stage& stage;
  // The window in content units: where the letterbox puts the screen's edges.
  VisibleScreen& screen;
  // The stage's layers, bottom to top: scenes, adverts, native dialogs, the keyboard focus.
  Group& sceneLayer;
  Group& adLayer;
  Group& nativeLayer;
  Group& focusLayer;
  FrameClock& clock;
  Timers& timers;
  Transitions& transitions;
  Input& input;
  PadInput& pad;
  Audio& audio;  // the sound device, or the silent output (headless)
  Files& files;
  AssetParts& assetParts;  // parts of the asset folder a build fetches late (the browser)
  KeyValueStore& store;
  Device& device;
  Native& native;
  HouseAds& ads;
  HttpClient& net;
  Leaderboards& leaderboards;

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

 private:
  void afterUpdate();
};

// Draws the stage with content mapped to the target by contentToScreen.
void drawStage(Stage& stage, Canvas& canvas, const Affine& contentToScreen);

}  // namespace dh

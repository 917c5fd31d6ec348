/*
 * Builds the platform's services as one block and moves them through the game's frames. The
 * Platform constructor makes the block, binds its public references into it and then connects
 * services that need each other at run time. From then on a backend calls runFrame for a full
 * step, or dispatchInputNow for input between steps. Both set the time on the timers and
 * transitions before handling input, and finish in afterUpdate, which settles the stage for
 * drawStage.
 */
#include "platform/platform.hpp"

#include "platform/ads/house_ads.hpp"
#include "platform/audio/audio.hpp"
#include "platform/device/device.hpp"
#include "platform/display/letterbox.hpp"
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
#include "platform/platform_options.hpp"
#include "platform/render/ttf_text.hpp"
#include "platform/store/key_value_store.hpp"

namespace dh {

namespace {
Group& addLayer(Stage& stage, const char* name) {
  Group* g = stage.newGroup(stage.root());
  g->name = name;
  return *g;
}
// deviceAudio is tested first: when it is false the output is silent and no recording is made,
// even if soundFile is set.
std::unique_ptr<Audio> makeAudio(const PlatformOptions& o) {
  if (!o.deviceAudio) return Audio::createSilent();
  return o.soundFile.empty() ? Audio::createDevice() : Audio::createRecording(o.soundFile);
}
}  // namespace

// The services in the order they are built (and destroyed the other way round).
struct Platform::Services {
  // Members are initialised in the order they are declared below, whatever the order here. A
  // service must therefore be declared after those it takes: leaderboards uses net, so net stands
  // above it although this list leaves it out.
  explicit Services(const PlatformOptions& o)
      : stage(o.assetDir, fonts),
        sceneLayer(addLayer(stage, "scenes")),
        adLayer(addLayer(stage, "adverts")),
        nativeLayer(addLayer(stage, "native")),
        focusLayer(addLayer(stage, "focus")),
        input(stage),
        audio(makeAudio(o)),
        files(o.documentsDir, o.temporaryDir),
        store(o.documentsDir),
        native(stage, nativeLayer, clock, input),
        ads(stage, adLayer, sceneLayer, screen, timers, o.adFill),
        leaderboards(stage, nativeLayer, timers, files, net, input, o.leaderboards) {}

  TtfFonts fonts;
  Stage stage;
  VisibleScreen screen;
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
};

Platform::Platform(const PlatformOptions& o)
    : services_(std::make_unique<Services>(o)),
      fonts(services_->fonts),
      stage(services_->stage),
      screen(services_->screen),
      sceneLayer(services_->sceneLayer),
      adLayer(services_->adLayer),
      nativeLayer(services_->nativeLayer),
      focusLayer(services_->focusLayer),
      clock(services_->clock),
      timers(services_->timers),
      transitions(services_->transitions),
      input(services_->input),
      pad(services_->pad),
      audio(*services_->audio),
      files(services_->files),
      assetParts(services_->assetParts),
      store(services_->store),
      device(services_->device),
      native(services_->native),
      ads(services_->ads),
      net(services_->net),
      leaderboards(services_->leaderboards) {
  leaderboards.setFailing(o.leaderboardsFail);
  input.focusNavigator().showIn(focusLayer);
  input.focusNavigator().setMoving([this] { return transitions.count() > 0; });
  if (!o.serverCertificates.empty()) net.trustCertificatesIn(o.serverCertificates.string());
  // Asks deliver to wait only when the option is set and a request is under way; otherwise it just
  // hands over the replies already there.
  pollers.push_back([this, wait = o.waitForNetwork] { net.deliver(wait && net.inFlight() > 0); });
}

// Defined here because destroying the unique_ptr needs the complete Services type, which the
// header only declares.
Platform::~Platform() = default;

void Platform::runFrame() {
  stage.rememberPlaces();
  clock.tick();
  const double now = clock.now();
  // Set before input is dispatched, so that what a handler starts is timed from this frame and not
  // the last.
  timers.setNow(now);
  transitions.setNow(now);
  input.dispatchQueued();
  // A poller must not add to this vector while it runs: growing it would invalidate the loop's
  // iterators.
  for (auto& poll : pollers) poll();
  timers.runDue(now);
  transitions.setNow(now);
  transitions.update(now);
  clock.runListeners();
  clock.runSteppers();
  audio.update(now);
  stage.advance(FrameClock::kFrameMs);
  afterUpdate();
}

void Platform::dispatchInputNow() {
  // The clock is not ticked, so game time stands still here and no due timers run.
  timers.setNow(clock.now());
  transitions.setNow(clock.now());
  if (input.dispatchQueued() > 0) afterUpdate();
}

void Platform::afterUpdate() {
  // Hooks come first because they may change the scene; the banner, the clean-up and the focus
  // then work on the result.
  for (auto& hook : beforeDraw) hook();
  ads.placeBanner();
  stage.collectGarbage();
  input.focusNavigator().update();
}

void drawStage(Stage& stage, Canvas& canvas, const Affine& contentToScreen) {
  Group& root = stage.root();
  if (!root.isVisible) return;
  root.draw(canvas, contentToScreen * root.localTransform(), root.alpha);
}

}  // namespace dh

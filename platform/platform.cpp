#include "platform/platform.hpp"

namespace dh {

namespace {
Group& addLayer(Stage& stage, const char* name) {
  Group* g = stage.newGroup(stage.root());
  g->name = name;
  return *g;
}
}  // namespace

Platform::Platform(const PlatformOptions& o)
    : stage(o.assetDir, fonts),
      sceneLayer(addLayer(stage, "scenes")),
      adLayer(addLayer(stage, "adverts")),
      nativeLayer(addLayer(stage, "native")),
      focusLayer(addLayer(stage, "focus")),
      input(stage),
      audio(o.deviceAudio ? Audio::createDevice() : Audio::createSilent()),
      files(o.documentsDir, o.temporaryDir),
      store(o.documentsDir),
      native(stage, nativeLayer, clock, input),
      ads(stage, adLayer, timers, o.adFill),
      leaderboards(stage, nativeLayer, timers, files, net, input, o.leaderboards) {
  leaderboards.setFailing(o.leaderboardsFail);
  input.focusNavigator().showIn(focusLayer);
  input.focusNavigator().setMoving([this] { return transitions.count() > 0; });
  if (!o.serverCertificates.empty()) net.trustCertificatesIn(o.serverCertificates.string());
  pollers.push_back([this, wait = o.waitForNetwork] { net.deliver(wait && net.inFlight() > 0); });
}

Platform::~Platform() = default;

void Platform::runFrame() {
  stage.rememberPlaces();
  clock.tick();
  const double now = clock.now();
  timers.setNow(now);
  transitions.setNow(now);
  input.dispatchQueued();
  for (auto& poll : pollers) poll();
  timers.runDue(now);
  transitions.setNow(now);
  transitions.update(now);
  clock.runListeners();
  clock.runSteppers();
  audio->update(now);
  stage.advance(FrameClock::kFrameMs);
  afterUpdate();
}

void Platform::dispatchInputNow() {
  timers.setNow(clock.now());
  transitions.setNow(clock.now());
  if (input.dispatchQueued() > 0) afterUpdate();
}

void Platform::afterUpdate() {
  for (auto& hook : beforeDraw) hook();
  stage.collectGarbage();
  input.focusNavigator().update();
}

void drawStage(Stage& stage, Canvas& canvas, const Affine& contentToScreen) {
  Group& root = stage.root();
  if (!root.isVisible) return;
  root.draw(canvas, contentToScreen * root.localTransform(), root.alpha);
}

}  // namespace dh

/*
 * Leaving clears the indicator and sets left_ before gotoScene runs, so onScreen() is already
 * false during the switch.
 */
#include "online/online_scene.hpp"

#include "platform/platform.hpp"

namespace dh::online {

void OnlineScene::setBusy(bool on) {
  busy_ = on;
  ctx.platform.native.setActivityIndicator(on);
}

void OnlineScene::leave(const std::string& scene) {
  if (busy_) setBusy(false);
  left_ = true;
  ctx.gotoScene(scene);
}

bool OnlineScene::onScreen() const {
  return !left_ && ctx.scenes.currentScene() == this;
}

}  // namespace dh::online

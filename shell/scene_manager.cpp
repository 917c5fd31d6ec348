#include "shell/scene_manager.hpp"

#include "log/log.hpp"
#include "platform/display/stage.hpp"
#include "platform/files/asset_parts.hpp"
#include "platform/motion/easing.hpp"
#include "platform/motion/transitions.hpp"
#include "platform/platform.hpp"

namespace dh {

SceneManager::SceneManager(Platform& platform, AppContext& ctx)
    : platform_(platform), ctx_(ctx), view_(*platform.stage.newGroup(platform.sceneLayer)) {
  view_.name = "sceneview";
  platform_.beforeDraw.push_back([this] { applyPending(); });
}

SceneManager::~SceneManager() {
  closeAll();
}

void SceneManager::open(const std::string& name, const std::string& transition) {
  if (!findScene(name)) {
    log::error("scenes", "no scene is named \"", name, "\"; staying on \"", currentName_, "\"");
    return;
  }
  if (transition != "crossfade") log::warn("scenes", "transition \"", transition, "\" unknown, cross-fading");
  pending_ = name;
}

// A build that brings the screens' pictures, the shared sounds and the fonts after its start
// (the browser) opens a scene that draws them once they are in; the scene before it stays until
// then. A fetch that failed does not hold the game: the scene opens, and the part is asked
// for again.
bool SceneManager::waitsForItsArt(const std::string& name) const {
  if (!drawsTheScreensArt(name)) return false;
  bool onItsWay = false;
  for (const char* part : kScreensNeed)  // every one asked for, so all come at once
    onItsWay = platform_.assetParts.need(part) == PartState::Loading || onItsWay;
  return onItsWay;
}

void SceneManager::applyPending() {
  // A scene may open another from its create(); that one follows at once.
  for (int guard = 0; pending_ && guard < 8; ++guard) {
    if (waitsForItsArt(*pending_)) return;
    const std::string name = *pending_;
    pending_.reset();
    if (leaving_) finishFade();
    if (current_) current_->unloadMe();
    leaving_ = std::move(current_);
    leavingGroup_ = currentGroup_;
    if (leavingGroup_) leavingGroup_->takesInput = false;

    currentName_ = name;
    currentGroup_ = platform_.stage.newGroup(view_);
    currentGroup_->name = "scene:" + name;
    current_ = (*findScene(name))(ctx_);
    current_->create(*currentGroup_);
    log::info("scenes", "opened \"", name, "\"");
    if (leavingGroup_) {
      // Neither scene takes taps or touches until the new one has faded in: a quick second
      // tap on a button that opened it must not act on the screen behind the fade.
      currentGroup_->alpha = 0;
      currentGroup_->takesInput = false;
      Group* fadingIn = currentGroup_;
      platform_.transitions.to(
          *fadingIn, {.alpha = 1.0f},
          {.timeMs = kCrossfadeMs, .easing = easing::linear, .onComplete = [this, fadingIn] {
             if (fadingIn != currentGroup_) return;
             finishFade();
             // what a window test times its first keys by: until now the scene took none
             log::info("scenes", "faded in \"", currentName_, "\"");
           }});
    }
  }
}

void SceneManager::finishFade() {
  if (currentGroup_) {
    platform_.transitions.cancelAll(*currentGroup_);
    currentGroup_->alpha = 1;
    currentGroup_->takesInput = true;
  }
  if (leavingGroup_) leavingGroup_->removeSelf();
  leavingGroup_ = nullptr;
  leaving_.reset();
}

void SceneManager::closeAll() {
  pending_.reset();
  finishFade();
  if (current_) current_->unloadMe();
  if (currentGroup_) currentGroup_->removeSelf();
  currentGroup_ = nullptr;
  current_.reset();
}

}  // namespace dh

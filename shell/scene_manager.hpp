#pragma once
// Opens scenes by name with a cross-fade: the new scene's group fades in over the old one,
// then the old one is removed. Taps and touches reach a scene only once it has faded in. A change asked for
// during a frame happens after the frame's update and before drawing, or, in a build that
// brings the screens' pictures late, once they are in.
#include <memory>
#include <optional>
#include <string>

#include "shell/scene.hpp"

namespace dh {

class Platform;

class SceneManager {
 public:
  static constexpr double kCrossfadeMs = 400;

  SceneManager(Platform& platform, AppContext& ctx);
  ~SceneManager();

  // Asks for the scene; an unknown name logs an error and keeps the current scene.
  void open(const std::string& name, const std::string& transition = "crossfade");
  // Carries out a pending open now (the platform calls it before drawing).
  void applyPending();

  // The scene opened last, from the moment its cross-fade starts.
  const std::string& currentName() const { return currentName_; }
  Scene* currentScene() const { return current_.get(); }
  Group& view() { return view_; }
  bool fading() const { return leaving_ != nullptr; }
  // Ends the scene that is shown (at shutdown).
  void closeAll();

 private:
  void finishFade();
  bool waitsForItsArt(const std::string& name) const;
  Platform& platform_;
  AppContext& ctx_;
  Group& view_;
  std::optional<std::string> pending_;
  std::string currentName_;
  std::unique_ptr<Scene> current_;
  Group* currentGroup_ = nullptr;
  std::unique_ptr<Scene> leaving_;
  Group* leavingGroup_ = nullptr;
};

}  // namespace dh

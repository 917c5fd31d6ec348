#pragma once
// The scene contract. A scene is built when it is opened: its create() (the scene's `new`)
// builds the screen into the view group it is given, registers its handlers and timers and
// sets backFunc. It leaves by asking the scene manager to open another scene by name. The
// object is destroyed once the next scene has faded in over it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/node.hpp"
#include "platform/motion/timers.hpp"

namespace dh {

struct AppContext;

class Scene {
 public:
  explicit Scene(AppContext& ctx) : ctx(ctx) {}
  virtual ~Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Runs once, when the scene is opened: builds the screen into `view`.
  virtual void create(Group& view) = 0;
  // Runs when the scene is replaced, before it is removed.
  virtual void unloadMe() {}
  // The headless runner's autopilot; scenes that drive a car answer true.
  virtual bool setAutopilot(bool /*on*/) { return false; }

 protected:
  AppContext& ctx;
  // A timer that belongs to this scene: it is dropped when the scene is gone, so no action of
  // a scene ever runs after the scene itself has been destroyed.
  TimerId after(double delayMs, std::function<void()> fn);
  std::weak_ptr<void> life() const { return life_; }

 private:
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

using SceneFactory = std::function<std::unique_ptr<Scene>(AppContext&)>;
// The parts of the asset folder a scene draws that a build may fetch late (AssetParts): a
// race's track art and car sheets. The loading screen before the scene waits for them.
using ScenePartsOf = std::function<std::vector<std::string>(AppContext&)>;

// What a scene draws from: the screens' pictures (kScreensPart, which a build may bring just
// after its start), or only what comes with the first load (the start-up's advert interlude),
// so that it can open while they are still on their way.
enum class SceneArt { Screens, FirstLoadOnly };

// Scenes register themselves under their scene names from their own file:
//   const SceneRegistration registration{"menu", [](AppContext& c) { return std::make_unique<Menu>(c); }};
struct SceneRegistration {
  SceneRegistration(const char* name, SceneFactory factory, ScenePartsOf parts = {},
                    SceneArt art = SceneArt::Screens);
};

// The names of every registered scene, sorted; and the factory of one (null if none).
std::vector<std::string> registeredScenes();
const SceneFactory* findScene(const std::string& name);
// The late parts the scene of that name draws as things stand now (none for most scenes).
std::vector<std::string> scenePartsOf(AppContext& ctx, const std::string& name);
// Whether the scene of that name draws the screens' pictures (every scene but the interlude).
bool drawsTheScreensArt(const std::string& name);

}  // namespace dh

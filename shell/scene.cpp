#include "shell/scene.hpp"

#include <map>

#include "platform/platform.hpp"
#include "shell/app_context.hpp"

namespace dh {

namespace {
// The table of scene factories, filled by the registrations before main runs. It holds no
// game state; it is the list of what the game has.
std::map<std::string, SceneFactory>& sceneTable() {
  static std::map<std::string, SceneFactory> table;
  return table;
}
}  // namespace

TimerId Scene::after(double delayMs, std::function<void()> fn) {
  return ctx.platform.timers.after(delayMs, std::move(fn), life_);
}

SceneRegistration::SceneRegistration(const char* name, SceneFactory factory) {
  sceneTable()[name] = std::move(factory);
}

void registerScene(const std::string& name, SceneFactory factory, bool replace) {
  if (replace || !sceneTable().count(name)) sceneTable()[name] = std::move(factory);
}

std::vector<std::string> registeredScenes() {
  std::vector<std::string> names;
  for (const auto& [name, f] : sceneTable()) names.push_back(name);
  return names;
}

const SceneFactory* findScene(const std::string& name) {
  auto it = sceneTable().find(name);
  return it == sceneTable().end() ? nullptr : &it->second;
}

}  // namespace dh

/*
 * Keeps what each scene registers under its name: its factory, the asset parts it needs and
 * whether it opens on the first load's art alone. SceneRegistration fills the three tables, and
 * the lookups below answer from them by name.
 */
#include "shell/scene.hpp"

#include <map>
#include <set>

#include "platform/platform.hpp"
#include "shell/app_context.hpp"

namespace dh {

namespace {
// The table of scene factories, filled by the registrations before main runs. It holds no
// game state; it is the list of what the game has.
std::map<std::string, SceneFactory>& sceneTable() {
  // Built at the first call, so a registration in another file finds it ready whatever order the
  // files' statics are initialised in.
  static std::map<std::string, SceneFactory> table;
  return table;
}
std::map<std::string, ScenePartsOf>& partsTable() {
  static std::map<std::string, ScenePartsOf> table;
  return table;
}
std::set<std::string>& firstLoadOnlyScenes() {
  static std::set<std::string> names;
  return names;
}
}  // namespace

TimerId Scene::after(double delayMs, std::function<void()> fn) {
  return ctx.platform.timers.after(delayMs, std::move(fn), life_);
}

SceneRegistration::SceneRegistration(const char* name, SceneFactory factory, ScenePartsOf parts,
                                     SceneArt art) {
  sceneTable()[name] = std::move(factory);
  // An empty function is not stored, because scenePartsOf calls whatever it finds and calling an
  // empty one throws.
  if (parts) partsTable()[name] = std::move(parts);
  if (art == SceneArt::FirstLoadOnly) firstLoadOnlyScenes().insert(name);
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

std::vector<std::string> scenePartsOf(AppContext& ctx, const std::string& name) {
  auto it = partsTable().find(name);
  return it == partsTable().end() ? std::vector<std::string>{} : it->second(ctx);
}

bool drawsTheScreensArt(const std::string& name) {
  // A name that was never registered answers true as well.
  return firstLoadOnlyScenes().count(name) == 0;
}

}  // namespace dh

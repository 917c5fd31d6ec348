#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/profile_keys.hpp"
#include "shell/scene.hpp"

// Scenes are opened by name: a misspelt name only logs an error when the player gets there. So
// every name a scene change spells out in the game's sources is a registered scene.
namespace dh::testing {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::pair<std::string, std::string>> gameSources() {  // path, text
  const fs::path root = DURNHOLT_SOURCE_DIR;
  std::vector<std::pair<std::string, std::string>> sources;
  for (const char* area : {"shell", "race", "rules", "menus", "modes", "online", "game"})
    for (const auto& entry : fs::recursive_directory_iterator(root / area)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".cpp" || ext == ".hpp"))
        sources.emplace_back(fs::relative(entry.path(), root).generic_string(), readFile(entry.path()));
    }
  return sources;
}

// The functions that change the scene: gotoScene and every helper that hands its one text on to
// it (a scene's leave("menu")).
std::set<std::string> sceneChangers(const std::vector<std::pair<std::string, std::string>>& sources) {
  std::set<std::string> names = {"gotoScene"};
  const std::regex forwarder(R"((\w+)\(const std::string& (\w+)\)\s*(const\s*)?\{[^}]*gotoScene\(\2\))");
  for (const auto& [path, text] : sources)
    for (std::sregex_iterator it(text.begin(), text.end(), forwarder), end; it != end; ++it)
      names.insert((*it)[1]);
  return names;
}

// The text from `from` up to the parenthesis that closes the one just before it.
std::string argumentsAt(const std::string& text, std::size_t from) {
  int depth = 1;
  std::size_t at = from;
  for (; at < text.size() && depth > 0; ++at) depth += text[at] == '(' ? 1 : text[at] == ')' ? -1 : 0;
  return text.substr(from, at - from);
}

void collectLiterals(const std::string& where, const std::string& arguments,
                     std::vector<std::pair<std::string, std::string>>& named) {
  static const std::regex literal(R"re("([^"\\]*)")re");
  for (std::sregex_iterator it(arguments.begin(), arguments.end(), literal), end; it != end; ++it)
    named.emplace_back((*it)[1], where);
}

// Every scene name a change of scene spells out, with the file it stands in.
std::vector<std::pair<std::string, std::string>> namedScenes() {
  const auto sources = gameSources();
  std::vector<std::pair<std::string, std::string>> named;
  for (const std::string& changer : sceneChangers(sources)) {
    const std::regex call("\\b" + changer + "\\(");
    for (const auto& [path, text] : sources)
      for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
        const std::size_t from = static_cast<std::size_t>(it->position() + it->length());
        collectLiterals(path, argumentsAt(text, from), named);
      }
  }
  // The scene a race or an interlude goes on to is set beforehand: SceneToGo = "results".
  const std::regex assignment(R"(SceneToGo = ([^;]*);)");
  for (const auto& [path, text] : sources)
    for (std::sregex_iterator it(text.begin(), text.end(), assignment), end; it != end; ++it)
      collectLiterals(path, (*it)[1], named);
  return named;
}

TEST(SceneNames, EverySceneAChangeOfSceneNamesIsRegistered) {
  const auto registered = registeredScenes();
  const auto isRegistered = [&](const std::string& name) {
    return std::find(registered.begin(), registered.end(), name) != registered.end();
  };
  const auto named = namedScenes();
  EXPECT_GT(named.size(), 70u) << "the scan found the game's scene changes";
  for (const auto& [name, where] : named)
    EXPECT_TRUE(isRegistered(name)) << where << " opens \"" << name << "\"";
  // A race left unpaid at a close is resumed on its results screen, stored by name.
  for (const std::string_view screen : keys::kPayingScreens)
    if (!screen.empty()) {
      EXPECT_TRUE(isRegistered(std::string(screen))) << screen;
    }
}

}  // namespace
}  // namespace dh::testing

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

// Includes point down the layers, never sideways or up: the platform knows no game area, the
// race engine no platform, the service no platform or scene area, and the three scene areas
// none of each other. The areas of the tree, each with the areas it may include (besides
// itself):
namespace {

namespace fs = std::filesystem;

struct Area {
  const char* folder;  // a folder of the tree; the longest that holds a file names its area
  std::set<std::string> mayInclude;
};

const std::set<std::string> kBase = {"log", "settings"};
std::set<std::string> with(std::set<std::string> more) {
  more.insert(kBase.begin(), kBase.end());
  return more;
}

const std::vector<Area> kAreas = {
    {"log", {}},
    {"settings", {}},
    {"maths", with({})},
    {"race/data", with({})},
    {"formats", with({"race/data"})},
    {"race/rules", with({"race/data", "maths"})},
    {"race/engine", with({"formats", "race/data", "race/rules", "maths"})},
    {"platform", with({"formats"})},
    {"shell", with({"platform", "formats", "race/data", "race/rules"})},
    {"race", with({"platform", "shell", "race/data", "race/rules", "race/engine", "maths", "formats"})},
    {"rules", with({"platform", "shell", "race", "race/data", "race/rules", "race/engine", "formats"})},
    {"menus",
     with({"platform", "shell", "race", "race/data", "race/rules", "race/engine", "formats", "rules"})},
    {"modes",
     with({"platform", "shell", "race", "race/data", "race/rules", "race/engine", "formats", "rules"})},
    {"online",
     with({"platform", "shell", "race", "race/data", "race/rules", "race/engine", "formats", "rules"})},
    {"server", with({"formats", "race/data", "race/rules", "race/engine", "maths"})},
};

std::string areaOf(const std::string& path) {
  std::string best;
  for (const Area& a : kAreas) {
    const std::string prefix = std::string(a.folder) + "/";
    if (path.rfind(prefix, 0) == 0 && prefix.size() > best.size() + 1) best = a.folder;
  }
  return best;
}

const Area* find(const std::string& name) {
  for (const Area& a : kAreas)
    if (name == a.folder) return &a;
  return nullptr;
}

TEST(IncludeRules, IncludesPointDownTheLayers) {
  const fs::path root = DURNHOLT_SOURCE_DIR;
  const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
  std::vector<std::string> wrong;
  size_t checked = 0;
  for (const Area& area : kAreas) {
    for (const auto& entry : fs::recursive_directory_iterator(root / area.folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".hpp" && ext != ".h") continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      if (areaOf(file) != area.folder) continue;  // a nested area's file: checked there
      std::ifstream in(entry.path());
      std::string line;
      while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string target = m[1];
        const std::string to = areaOf(target);
        if (to.empty() || to == area.folder) continue;  // a generated header, or its own area
        ++checked;
        if (!area.mayInclude.count(to)) wrong.push_back(file + " includes " + target);
      }
    }
  }
  EXPECT_GT(checked, 100u) << "the walk found the tree's includes";
  std::string list;
  for (const auto& w : wrong) list += "\n  " + w;
  EXPECT_TRUE(wrong.empty()) << "includes that point sideways or up:" << list;
}

TEST(IncludeRules, EveryAreaNamedInTheRulesExists) {
  for (const Area& a : kAreas) {
    EXPECT_TRUE(fs::is_directory(fs::path(DURNHOLT_SOURCE_DIR) / a.folder)) << a.folder;
    for (const auto& to : a.mayInclude) EXPECT_NE(find(to), nullptr) << a.folder << " -> " << to;
  }
}

}  // namespace

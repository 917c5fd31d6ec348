#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

// Every profile value is read and written through its declaration in shell/profile_keys*.hpp,
// which carries its fallback and its range: a key spelled as a string where a scene reads or
// writes it would skip the clamping (and repeat a default that may drift). The start-up defaults
// and the profile itself work on names; every other file of the game goes through the keys.
namespace {

namespace fs = std::filesystem;

TEST(ProfileKeys, ScenesReadAndWriteThroughTheDeclarations) {
  const fs::path root = DURNHOLT_SOURCE_DIR;
  // A typed read or write of the profile by a capitalised name: profile.number("Coins", 0).
  const std::regex byName(R"(\.(number|flag|text|setNumber|setFlag|setText|has|set)\(\s*"[A-Z][A-Za-z0-9]*")");
  const std::vector<std::string> exempt = {"shell/profile.hpp", "shell/profile.cpp", "shell/profile_defaults.cpp",
                                           "shell/profile_keys.cpp", "shell/profile_keys.hpp"};
  std::vector<std::string> found;
  std::size_t files = 0;
  for (const char* area : {"shell", "race", "rules", "menus", "modes", "online", "game"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / area)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      if (std::find(exempt.begin(), exempt.end(), file) != exempt.end()) continue;
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        if (line.find("//") != std::string::npos && line.find("//") < line.find('"')) continue;  // a comment
        if (std::regex_search(line, byName)) found.push_back(file + ":" + std::to_string(n) + ": " + line);
      }
    }
  }
  EXPECT_GT(files, 100u) << "the walk found the game's sources";
  std::string list;
  for (const auto& f : found) list += "\n  " + f;
  EXPECT_TRUE(found.empty()) << "profile keys used by name instead of their declaration:" << list;
}

}  // namespace

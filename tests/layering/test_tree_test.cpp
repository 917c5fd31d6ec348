#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

// The tests follow the source tree: tests/<area>/... holds the tests of <area>/..., so the tests
// of a file are found where the file is, and no two test files share a name (a search or a
// failure names one file).
namespace {

namespace fs = std::filesystem;

// Folders of tests/ that stand for no source folder: the shared fixtures, the checks of the
// whole tree, the game in a real window, and the service's test support.
const std::set<std::string> kOwnFolders = {"support", "layering", "window", "server/support"};

// Files a folder needs under their tool's own name.
const std::set<std::string> kToolFiles = {"CMakeLists.txt", "package.json", "package-lock.json", ".gitignore"};

bool insideOwnFolder(const std::string& relative) {
  for (const std::string& own : kOwnFolders)
    if (relative == own || relative.rfind(own + "/", 0) == 0) return true;
  return false;
}

TEST(TestTree, EveryTestFolderFollowsASourceFolderAndNoTwoTestFilesShareAName) {
  const fs::path root = DURNHOLT_SOURCE_DIR;
  const fs::path tests = root / "tests";
  std::map<std::string, std::string> firstPlaceOf;  // file name -> the first path seen
  int files = 0;
  for (auto it = fs::recursive_directory_iterator(tests); it != fs::recursive_directory_iterator(); ++it) {
    const std::string relative = fs::relative(it->path(), tests).generic_string();
    if (it->path().filename() == "node_modules") {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_directory()) {
      if (!insideOwnFolder(relative))
        EXPECT_TRUE(fs::is_directory(root / relative)) << "tests/" << relative << " follows no source folder";
      continue;
    }
    const std::string name = it->path().filename().string();
    if (kToolFiles.count(name)) continue;
    ++files;
    const auto [place, fresh] = firstPlaceOf.emplace(name, relative);
    EXPECT_TRUE(fresh) << "tests/" << relative << " and tests/" << place->second << " share a name";
  }
  EXPECT_GT(files, 100) << "the walk found the tests";
}

}  // namespace

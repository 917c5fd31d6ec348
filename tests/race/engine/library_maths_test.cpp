#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The race engine, its physics (Box2D as the game builds it), the driving model, the track data
// and the portable maths call none of the C library's transcendental functions: their last
// bits differ between libraries and CPUs. Read from the archives' undefined symbols, so calls
// through inline headers and the compiler's own rewrites (sin and cos into sincos) count too.
namespace {

const std::set<std::string> kLibraryMaths = {
    "sin",  "cos",   "tan",   "sinf",  "cosf",  "tanf",   "sincos", "sincosf", "asin",  "acos",
    "atan", "asinf", "acosf", "atanf", "atan2", "atan2f", "hypot",  "hypotf",  "exp",   "expf",
    "exp2", "exp2f", "expm1", "log",   "logf",  "log2",   "log10",  "log1p",   "pow",   "powf",
    "cbrt", "sinh",  "cosh",  "tanh",  "sinl",  "cosl",   "atan2l", "hypotl",  "__sin", "__cos"};

// `symbol@GLIBC_2.2.5` and `_ZSt3sinf`-free names: the plain C name of an undefined symbol.
std::string plainName(std::string symbol) {
  if (const auto at = symbol.find('@'); at != std::string::npos) symbol.resize(at);
  return symbol;
}

std::vector<std::string> libraryMathsIn(const std::string& archive) {
  std::vector<std::string> found;
  FILE* nm = popen(("nm -A -u '" + archive + "' 2>&1").c_str(), "r");
  if (!nm) return {"cannot run nm"};
  char line[4096];
  while (fgets(line, sizeof line, nm)) {
    std::istringstream words(line);
    std::string where, kind, symbol;
    words >> where >> kind >> symbol;
    if (kLibraryMaths.count(plainName(symbol))) found.push_back(where + " " + symbol);
  }
  pclose(nm);
  return found;
}

}  // namespace

TEST(LibraryMaths, TheRaceAndItsPhysicsCallNoneOfTheCLibrarysTrigonometry) {
  const std::vector<std::string> archives = {DURNHOLT_RACE_ARCHIVES};
  ASSERT_GE(archives.size(), 6u);
  for (const std::string& archive : archives) {
    const std::vector<std::string> found = libraryMathsIn(archive);
    std::string list;
    for (const auto& f : found) list += "\n  " + f;
    EXPECT_TRUE(found.empty()) << archive << " calls the C library's maths:" << list;
  }
}

TEST(LibraryMaths, TheCheckSeesACallOfTheCLibrarysSine) {
  // the check itself: an archive that calls sin is caught
  const std::vector<std::string> found = libraryMathsIn(DURNHOLT_LIBRARY_SINE_ARCHIVE);
  EXPECT_FALSE(found.empty());
}

/*
 * Launches the headless game on data folders in different states and checks what start-up leaves
 * behind: the profile's values, the globals, the shared sounds and the first scene. The tests read
 * the running game through text commands, whose answers carry type and value ("number 0") or say
 * "absent". What to expect comes from two sources: a map of values written out by hand, and a list
 * of names scanned from the declaring headers. Tests that span several launches hand one folder to
 * each game in turn and end a game's block before the folder is opened again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "race/data/game_counts.hpp"
#include "shell/profile_defaults.hpp"
#include "tests/support/headless_game.hpp"

namespace dh::testing {
namespace {

// Every key with a start-up default, as a first launch must leave it.
std::map<std::string, std::string> firstLaunchProfile() {
  // Written out by hand in the form the "get" command answers, so a default changed in the game
  // fails here until this map is changed too.
  std::map<std::string, std::string> keys = {
      {"Coins", "number 0"},          {"SoundOn", "boolean true"},      {"VibeOn", "boolean true"},
      {"ChampMode", "boolean false"}, {"TrackID", "number 1"},          {"Difficulty", "number 2"},
      {"CarNumber", "number 1"},      {"ChampNumbers", "text \"\""},    {"ButConfig", "number 1"},
      {"NoLapsSingle", "number 5"},   {"NoOppSingle", "number 7"},      {"NoLapsChamp1", "number 5"},
      {"NoLapsChamp2", "number 5"},   {"Camera", "number 2"},           {"MultiCar", "number 1"},
      {"MultiCarType", "number 4"},   {"MultiTrack", "number 1"},       {"UserID", "number 0"},
      {"UserName", "text \"\""},      {"ChampPayout", "boolean false"}, {"ShowAds", "boolean true"},
  };
  for (int i = 1; i <= dh::kClasses; ++i) keys["CurrentCar" + std::to_string(i)] = "number 1";
  for (int i = 1; i <= dh::kTracks; ++i) {
    keys["TotalTime" + std::to_string(i)] = "number 400";
    keys["BestLap" + std::to_string(i)] = "number 10000";
  }
  // Class and car are joined without a separator: Cars412 is class 4, car 12. Cars 1 and 2 of each
  // class start as true, the others as false.
  for (int cls = 1; cls <= dh::kClasses; ++cls)
    for (int car = 1; car <= dh::kCarsPerClass; ++car)
      keys["Cars" + std::to_string(cls) + std::to_string(car)] = car <= 2 ? "boolean true" : "boolean false";
  return keys;
}

TEST(StartUp, FirstLaunchWritesEveryDefaultAndSavesBeforeTheFirstScene) {
  const auto data = freshDataDir("first");
  {
    HeadlessGame game({}, data);
    for (const auto& [key, value] : firstLaunchProfile()) EXPECT_EQ(game.run("get " + key), value) << key;
    EXPECT_EQ(game.run("get EngineUpgrade"), "absent");  // keys without a default stay absent
    EXPECT_EQ(game.run("get singleresult"), "absent");
    // ShowAds starts as true, so the first scene is the advert; with the flag off it is the menu,
    // as a later test checks.
    EXPECT_EQ(game.scene(), "ad");
  }
  // Saved: a new store on the same folder reads the same values without any start-up.
  KeyValueStore store(data);
  Profile profile(store.open(kProfileBox));
  EXPECT_EQ(describeValue(profile.get("BestLap7")), "number 10000");
  EXPECT_EQ(describeValue(profile.get("Cars412")), "boolean false");
}

// The names declared under "the keys with a start-up default" in each area's declarations of
// the profile's keys (shell/profile_keys.hpp and the shell/profile_keys_*.hpp beside it).
std::vector<std::string> declaredWithADefault() {
  std::vector<std::string> names;
  // The raw string needs its own delimiter, because the pattern itself contains )" and a plain R"(
  // would end there. Group 1 is the key's name.
  const std::regex declared(R"re(\.name = "(\w+)")re");
  for (const auto& entry : std::filesystem::directory_iterator(std::string(DURNHOLT_SOURCE_DIR) + "/shell")) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("profile_keys", 0) != 0 || entry.path().extension() != ".hpp" ||
        file == "profile_key_types.hpp")
      continue;
    std::ifstream in(entry.path());
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    // The wording of this heading is part of the test: a header without it adds no names.
    const auto from = text.find("the keys with a start-up default");
    if (from == std::string::npos) continue;
    // The second search starts at the first heading, so the section ends at the next "scenes
    // write" heading after it. If there is none, npos - from exceeds what is left and substr takes
    // the text to its end.
    const std::string section = text.substr(from, text.find("the keys that scenes write", from) - from);
    for (std::sregex_iterator it(section.begin(), section.end(), declared), end; it != end; ++it)
      names.push_back((*it)[1]);
  }
  return names;
}

// A key declared with a start-up default but left out of the default groups would never be
// written: each one (a family by its first member) is there after the first launch.
TEST(StartUp, FirstLaunchWritesEveryKeyDeclaredWithADefault) {
  const auto names = declaredWithADefault();
  // With no names found, the loop below would check nothing and pass.
  EXPECT_GT(names.size(), 20u) << "the section of the declarations was found";
  HeadlessGame game;
  for (const auto& name : names) {
    // Tries the bare name, then a family with one index, then one with two: Coins is found as it
    // stands, BestLap as BestLap1, Cars as Cars11 (class 1, car 1).
    const bool written = game.run("get " + name) != "absent" || game.run("get " + name + "1") != "absent" ||
                         game.run("get " + name + "11") != "absent";
    EXPECT_TRUE(written) << name << " is declared with a default and not written at first launch";
  }
}

TEST(StartUp, LaterLaunchChangesNothingThePlayerEarned) {
  const auto data = freshDataDir("second");
  { HeadlessGame game({}, data); }
  std::map<std::string, std::string> before;
  {
    HeadlessGame game({.seedProfile =
                           [](Profile& p) {
                             p.setNumber("Coins", 12345);
                             p.setFlag("Cars47", true);
                             p.setNumber("BestLap3", 14.25);
                             p.setFlag("SoundOn", false);
                           }},
                      data);
    // Read while the seeded game still runs; the map outlives it and is compared with the launch
    // after it.
    for (const auto& [key, value] : firstLaunchProfile()) before[key] = game.run("get " + key);
  }
  HeadlessGame again({}, data);
  for (const auto& [key, value] : before) EXPECT_EQ(again.run("get " + key), value) << key;
  // The loop alone would also pass if the seed had never taken effect, since both launches would
  // then show the defaults. These two values differ from theirs (0 and false).
  EXPECT_EQ(again.run("get Coins"), "number 12345");
  EXPECT_EQ(again.run("get Cars47"), "boolean true");
}

// Defaults are written by group, and a group is written again when its trigger key is missing.
// Removing SoundOn therefore takes Coins from 500 back to 0, while Difficulty, in another group,
// keeps its 3.
TEST(StartUp, LosingATriggerKeyRewritesOnlyItsGroup) {
  const auto data = freshDataDir("trigger");
  {
    HeadlessGame game({.seedProfile = [](Profile& p) { p.setNumber("Coins", 500); }}, data);
  }
  {
    // Edits the stored profile with no game running; the block closes this store before the next
    // launch opens the folder.
    KeyValueStore store(data);
    KeyValueBox& box = store.open(kProfileBox);
    box.set("Coins", 500.0);
    box.set("Difficulty", 3.0);
    box.remove("SoundOn");
    ASSERT_TRUE(box.save());
  }
  HeadlessGame game({}, data);
  EXPECT_EQ(game.run("get Coins"), "number 0");  // "Coins" belongs to the "SoundOn" group
  EXPECT_EQ(game.run("get SoundOn"), "boolean true");
  EXPECT_EQ(game.run("get Difficulty"), "number 3");
}

TEST(StartUp, WithoutAdvertsTheMenuComesFirstAndTheInterstitialStillLoads) {
  HeadlessGame game({.seedProfile = [](Profile& p) { p.setFlag("ShowAds", false); }});
  EXPECT_EQ(game.scene(), "menu");
  // Has to be read before any wait: the flag turns true within the next second, once the advert
  // has loaded. Loaded does not mean shown, which the last check tells apart.
  EXPECT_EQ(game.run("global ShowInter"), "boolean false");
  game.wait(1000);
  EXPECT_EQ(game.run("global ShowInter"), "boolean true");
  EXPECT_FALSE(game.platform().ads.interstitialShown());
}

TEST(StartUp, GlobalsAndSharedSoundsAreReady) {
  HeadlessGame game;
  EXPECT_EQ(game.run("global CarTyper"), "text \"b\"");
  EXPECT_EQ(game.run("global SceneToGo"), "text \"menu\"");
  EXPECT_EQ(game.run("global MyNetwork"), "text \"admob\"");
  EXPECT_EQ(game.run("global AdDelay"), "boolean true");
  EXPECT_EQ(game.run("global IsAndroid"), "boolean true");
  for (const auto& row : kSharedSounds) EXPECT_TRUE(game.ctx().sounds.handle(row.sound).valid()) << row.file;
}

TEST(SharedFunctions, DoesFileExistLooksInTheGivenFolder) {
  HeadlessGame game;
  Files& files = game.platform().files;
  // The two names differ, so a lookup in the wrong folder can't succeed by finding the other file.
  ASSERT_TRUE(files.writeText("data.txt", Folder::Documents, "1,2,3,/"));
  ASSERT_TRUE(files.writeText("scratch.txt", Folder::Temporary, "x"));
  EXPECT_TRUE(doesFileExist(game.ctx(), "data.txt", Folder::Documents));
  EXPECT_FALSE(doesFileExist(game.ctx(), "data.txt"));  // the temporary folder by default
  EXPECT_TRUE(doesFileExist(game.ctx(), "scratch.txt"));
  EXPECT_FALSE(doesFileExist(game.ctx(), "../scratch.txt"));
  EXPECT_FALSE(doesFileExist(game.ctx(), "nothing.txt", Folder::Documents));
}

TEST(StartUp, UnknownSceneKeepsTheCurrentOne) {
  HeadlessGame game;
  EXPECT_EQ(game.run("open nosuchscene"), "error: no scene nosuchscene");
  // The same unknown name by the direct call, which gives no answer to check here; the wait leaves
  // time for a scene change to show before the scene is read.
  game.ctx().gotoScene("nosuchscene");
  game.wait(100);
  EXPECT_EQ(game.scene(), "ad");
}

TEST(StartUp, CorruptProfileIsMovedAsideAndAFreshOneStarted) {
  const auto data = freshDataDir("corrupt");
  {
    // The stream closes at the end of the block, so the bytes are in the file before the game
    // opens it.
    std::ofstream junk(data / "scores.db", std::ios::binary);
    junk << "this is not a database, just some bytes that a broken copy left behind";
  }
  HeadlessGame game({}, data);
  EXPECT_EQ(game.run("get Coins"), "number 0");
  bool movedAside = false;
  // The dot after "db" matters: the fresh scores.db doesn't count, only a name with something
  // added to it.
  for (const auto& entry : std::filesystem::directory_iterator(data))
    if (entry.path().filename().string().rfind("scores.db.", 0) == 0) movedAside = true;
  EXPECT_TRUE(movedAside);
}

}  // namespace
}  // namespace dh::testing

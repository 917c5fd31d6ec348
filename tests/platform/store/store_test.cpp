/*
 * Checks the key-value store against real files, with a fresh temporary folder for each test. The
 * usual path is to open a box, set values, save, and let the store go out of scope. A second store
 * on the same folder then shows what reached the disk rather than what was still in memory. Other
 * tests plant damaged, empty or foreign bytes where the box expects its file, or ask for box names
 * that must not become paths. Where the store is expected to complain, stderr is captured around
 * the open call and its lines are counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

#include "platform/store/key_value_store.hpp"
#include "tests/support/temp_folder.hpp"

namespace dh {
namespace {

using test::TempFolder;

// One key with the value that must come back under it, holding the same alternative of the
// variant.
struct TypedCase {
  const char* key;
  StoreValue value;
};

// Keys must stay distinct, because the round-trip test compares the number of stored keys with the
// length of this table. The value with a zero byte passes its length, 3, explicitly; built from
// the bare literal it would end after the first letter.
const TypedCase kTypedCases[] = {
    {"Coins", 5.0},
    {"BestLap3", 12.5},
    {"Negative", -1234.0},
    {"Huge", 1e300},
    {"Fraction", 0.1},
    {"SoundOn", true},
    {"ChampMode", false},
    {"UserName", std::string("Ann Lee")},
    {"ChampNumbers", std::string("")},
    {"ChampHeats", std::string("5,1,2,3,4,6,7,8,9,10,11,12")},
    {"Quoted", std::string("it's \"x\"; DROP TABLE entries; --")},
    {"Unicode", std::string("Ren\xc3\xa9 \xe2\x98\x85")},
    {"Embedded", std::string("a\0b", 3)},
    {"Zero", 0.0},
    {"", std::string("empty key")},
};

// The alternative is compared before the value, so a number that came back as a bool is reported
// as a type error. A failed ASSERT leaves only this helper, and the calling test carries on with
// its next key. NaN can't be checked here, since it never equals itself.
void expectSameValue(const StoreValue& expected, const std::optional<StoreValue>& actual, const char* key) {
  ASSERT_TRUE(actual.has_value()) << key;
  ASSERT_EQ(expected.index(), actual->index()) << "type of " << key;
  EXPECT_EQ(expected, *actual) << key;
}

TEST(KeyValueStore, TypedValuesRoundTripThroughTheFile) {
  TempFolder dir;
  {
    KeyValueStore store(dir.path());
    KeyValueBox& box = store.open("scores");
    for (const auto& c : kTypedCases) box.set(c.key, c.value);
    for (const auto& c : kTypedCases) expectSameValue(c.value, box.get(c.key), c.key);  // in memory
    ASSERT_TRUE(box.save());
  }
  // The first store has been destroyed by now, so whatever this one returns must have come from
  // the file.
  KeyValueStore reopened(dir.path());
  KeyValueBox& box = reopened.open("scores");
  for (const auto& c : kTypedCases) expectSameValue(c.value, box.get(c.key), c.key);
  // An exact count catches both a lost entry and an extra one. The empty key counts like the
  // others.
  EXPECT_EQ(box.keys().size(), std::size(kTypedCases));
  EXPECT_FALSE(box.get("NeverStored").has_value());
  EXPECT_FALSE(box.get("coins").has_value()) << "keys are case-sensitive";
}

TEST(KeyValueStore, WholeNumbersAreStoredAsNumbers) {
  TempFolder dir;
  KeyValueStore store(dir.path());
  KeyValueBox& box = store.open("scores");
  // An int and a long must both land in the double alternative, so 5000 reads back as 5000.0.
  box.set("Coins", 5000);
  box.set("Difficulty", 2L);
  // A bool must stay a bool and not turn into the number 1, and the literal below must become a
  // string, although a pointer could also convert to bool.
  box.set("Flag", true);
  box.set("Name", "text literal");
  expectSameValue(StoreValue(5000.0), box.get("Coins"), "Coins");
  expectSameValue(StoreValue(2.0), box.get("Difficulty"), "Difficulty");
  expectSameValue(StoreValue(true), box.get("Flag"), "Flag");
  expectSameValue(StoreValue(std::string("text literal")), box.get("Name"), "Name");
}

TEST(KeyValueStore, SpecialNumbersSurvive) {
  TempFolder dir;
  {
    KeyValueStore store(dir.path());
    KeyValueBox& box = store.open("scores");
    box.set("Inf", std::numeric_limits<double>::infinity());
    box.set("NaN", std::numeric_limits<double>::quiet_NaN());
    // The smallest positive double becomes zero if saving or loading loses any precision or range.
    box.set("Tiny", std::numeric_limits<double>::denorm_min());
    ASSERT_TRUE(box.save());
  }
  KeyValueStore store(dir.path());
  KeyValueBox& box = store.open("scores");
  // Stops the test if a key is missing, because the lines below dereference each optional without
  // checking it.
  ASSERT_TRUE(box.get("Inf") && box.get("NaN") && box.get("Tiny"));
  EXPECT_EQ(std::get<double>(*box.get("Inf")), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(std::get<double>(*box.get("NaN"))));
  EXPECT_EQ(std::get<double>(*box.get("Tiny")), std::numeric_limits<double>::denorm_min());
}

// Three stores in turn use one file. The first leaves changes behind unsaved, the second checks
// that they are gone and saves a removal, and the third checks that the removal lasted.
TEST(KeyValueStore, OnlySavedValuesOutliveTheStore) {
  TempFolder dir;
  {
    KeyValueStore store(dir.path());
    KeyValueBox& box = store.open("scores");
    box.set("Coins", 100.0);
    box.set("TrackID", 3.0);
    box.set("Doomed", true);
    ASSERT_TRUE(box.save());
    box.set("Coins", 999.0);   // changed after the save
    box.set("Unsaved", true);  // stored but never saved
    box.remove("TrackID");     // removed but never saved
    // Within the same box a removal shows at once, before any save.
    EXPECT_FALSE(box.get("TrackID"));
  }
  {
    KeyValueStore store(dir.path());
    KeyValueBox& box = store.open("scores");
    // Both values are those of the moment of the save: 100 and not 999, and the removed key is
    // back.
    expectSameValue(StoreValue(100.0), box.get("Coins"), "Coins");
    expectSameValue(StoreValue(3.0), box.get("TrackID"), "TrackID");
    EXPECT_FALSE(box.get("Unsaved"));
    box.remove("Doomed");
    ASSERT_TRUE(box.save());
  }
  KeyValueStore store(dir.path());
  KeyValueBox& box = store.open("scores");
  EXPECT_FALSE(box.get("Doomed")) << "a saved removal is durable";
  // Comparing the whole list also proves that the second save brought in nothing from the first
  // store's unsaved changes.
  EXPECT_EQ(box.keys(), (std::vector<std::string>{"Coins", "TrackID"}));
}

TEST(KeyValueStore, OpenGivesTheSameBoxAndBoxesAreSeparateFiles) {
  TempFolder dir;
  KeyValueStore store(dir.path());
  // This reference is used again after another box is opened, so opening a box must not move or
  // replace one already handed out.
  KeyValueBox& scores = store.open("scores");
  EXPECT_EQ(&scores, &store.open("scores"));
  // Hyphen, underscore and digit are all allowed in a box name and appear unchanged in the file
  // name.
  KeyValueBox& other = store.open("leader-boards_2");
  EXPECT_NE(&scores, &other);
  scores.set("A", 1.0);
  other.set("B", 2.0);
  ASSERT_TRUE(scores.save());
  ASSERT_TRUE(other.save());
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "scores.db"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "leader-boards_2.db"));
  EXPECT_FALSE(scores.get("B"));
  EXPECT_FALSE(other.get("A"));
}

TEST(KeyValueStore, KeysAreSorted) {
  TempFolder dir;
  KeyValueStore store(dir.path());
  KeyValueBox& box = store.open("scores");
  // The keys go in unsorted. A shorter key comes before a longer one that it begins, so BestLap1
  // precedes BestLap10.
  for (const char* key : {"TotalTime1", "Cars11", "BestLap10", "BestLap1", "Coins"}) box.set(key, 1.0);
  EXPECT_EQ(box.keys(), (std::vector<std::string>{"BestLap1", "BestLap10", "Cars11", "Coins", "TotalTime1"}));
}

TEST(KeyValueStore, UnsafeBoxNamesAreRefusedAndTouchNoFile) {
  TempFolder dir;
  // The store gets a folder one level down, so that a name such as ../escape would put its file in
  // the temporary folder, where the count at the end would notice it.
  std::filesystem::path inside = dir.path() / "documents";
  KeyValueStore store(inside);
  for (const char* name : {"", "..", "../escape", "a/b", "a\\b", "/tmp/abs", ".hidden", "scores.db",
                           "name with space", "semi;colon", "caf\xc3\xa9"}) {
    // GoogleTest allows one stderr capture at a time, so this one must be collected before the
    // next begins.
    testing::internal::CaptureStderr();
    KeyValueBox& box = store.open(name);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(test::lineCount(log), 1) << name << ": " << log;
    box.set("Coins", 5.0);
    // Keeps whatever the refused save prints out of the test output; its text is not checked.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(box.save()) << name;
    testing::internal::GetCapturedStderr();
    expectSameValue(StoreValue(5.0), box.get("Coins"), name);  // still usable in memory
  }
  // Nothing was written anywhere: neither in the documents folder nor beside it.
  EXPECT_TRUE(std::filesystem::is_empty(inside));
  // The single entry is the documents folder itself. The test never creates it, so the store must
  // have.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  // Joining a folder with an absolute path drops the folder, so /tmp/abs would lead outside the
  // temporary folder altogether.
  EXPECT_FALSE(std::filesystem::exists("/tmp/abs.db"));
}

// Replaces the whole content. Binary mode keeps the bytes exact, and the stream closes on return,
// before a store opens the file.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A file that can't be opened reads as an empty string, so comparing it with non-empty bytes fails
// as it should.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(KeyValueStore, AFileThatIsNoDatabaseIsMovedAsideNeverDeleted) {
  TempFolder dir;
  const std::filesystem::path profile = dir.path() / "scores.db";
  const std::string firstJunk = "this is not a database, just some text that happens to be here\n";
  // Differs from the first junk in both length and content, so the two moved-aside files can't be
  // confused.
  const std::string secondJunk(8192, '\x5a');
  writeFile(profile, firstJunk);
  {
    KeyValueStore store(dir.path());
    testing::internal::CaptureStderr();
    KeyValueBox& box = store.open("scores");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(test::lineCount(log), 1) << log;
    EXPECT_NE(log.find("scores.db.corrupt-1"), std::string::npos) << log;
    EXPECT_TRUE(box.keys().empty());
    box.set("Coins", 7.0);
    // The box must be able to create a new file under the old name once the damaged one is out of
    // the way.
    ASSERT_TRUE(box.save());
  }
  EXPECT_EQ(readFile(dir.path() / "scores.db.corrupt-1"), firstJunk);

  // A second damaged profile goes to the next free name; the first moved-aside file stays.
  writeFile(profile, secondJunk);
  {
    KeyValueStore store(dir.path());
    testing::internal::CaptureStderr();
    KeyValueBox& box = store.open("scores");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("scores.db.corrupt-2"), std::string::npos) << log;
    // Coins was saved in the replacement file, which the second junk has since overwritten, so the
    // new box must not know it.
    EXPECT_FALSE(box.get("Coins"));
  }
  EXPECT_EQ(readFile(dir.path() / "scores.db.corrupt-1"), firstJunk);
  EXPECT_EQ(readFile(dir.path() / "scores.db.corrupt-2"), secondJunk);
}

TEST(KeyValueStore, ADatabaseDamagedInsideIsMovedAside) {
  TempFolder dir;
  const std::filesystem::path profile = dir.path() / "scores.db";
  {
    KeyValueStore store(dir.path());
    KeyValueBox& box = store.open("scores");
    // 400 values of 200 characters make at least 80,000 bytes, enough to spread over many pages.
    for (int i = 0; i < 400; ++i) box.set("Key" + std::to_string(i), std::string(200, 'a' + i % 26));
    ASSERT_TRUE(box.save());
  }
  // Keep the header, scribble over the pages after it.
  std::string bytes = readFile(profile);
  // Guarantees that the loop below has a good stretch of file to damage.
  ASSERT_GT(bytes.size(), 8192u);
  // The first 4096 bytes stay intact, so the file still starts like a real database and the damage
  // has to be found further in.
  for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 31);
  writeFile(profile, bytes);

  KeyValueStore store(dir.path());
  testing::internal::CaptureStderr();
  KeyValueBox& box = store.open("scores");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(test::lineCount(log), 1) << log;
  EXPECT_TRUE(box.keys().empty());
  // The file moved aside must hold the damaged bytes unchanged, for the box itself starts empty
  // and salvages nothing.
  EXPECT_EQ(readFile(dir.path() / "scores.db.corrupt-1"), bytes);
  box.set("Fresh", true);
  EXPECT_TRUE(box.save());
}

// A file of zero bytes counts as new, not as damaged: nothing is logged and nothing is moved
// aside.
TEST(KeyValueStore, AnEmptyFileIsAnEmptyBox) {
  TempFolder dir;
  writeFile(dir.path() / "scores.db", "");
  KeyValueStore store(dir.path());
  testing::internal::CaptureStderr();
  KeyValueBox& box = store.open("scores");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(box.keys().empty());
  box.set("Coins", 1.0);
  EXPECT_TRUE(box.save());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "scores.db.corrupt-1"));
}

}  // namespace
}  // namespace dh

namespace dh {
namespace {

// The browser build hands the documents folder to the browser's storage after each save
// that wrote the file: after every real save, and never for a save with nothing new or a box
// without a file.
TEST(KeyValueStore, TellsAfterEverySaveThatWroteTheFile) {
  TempFolder dir;
  KeyValueStore store(dir.path());
  int written = 0;
  store.setAfterSave([&] { ++written; });
  KeyValueBox& box = store.open("scores");
  // The slash makes this name unacceptable, so the box lives in memory and its saves return false.
  KeyValueBox& inMemory = store.open("not/plain");
  // The expected result of the save, and the running total of callbacks once the step is done.
  struct Step {
    std::function<bool()> act;
    bool saved;
    int writtenAfter;
  };
  // The steps build on each other and must stay in order: the fourth sets the value the second
  // already saved, and the fifth removes it. In each compound step the comma operator makes the
  // change first and returns the result of the save.
  const Step steps[] = {
      {[&] { return box.save(); }, true, 0},  // nothing to write yet
      {[&] { return box.set("Coins", 5), box.save(); }, true, 1},
      {[&] { return box.save(); }, true, 1},                       // nothing new
      {[&] { return box.set("Coins", 5), box.save(); }, true, 1},  // the same value
      {[&] { return box.remove("Coins"), box.save(); }, true, 2},
      {[&] { return inMemory.set("Coins", 1), inMemory.save(); }, false, 2},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(steps[i].act(), steps[i].saved) << "step " << i;
    EXPECT_EQ(written, steps[i].writtenAfter) << "step " << i;
  }
}

}  // namespace
}  // namespace dh

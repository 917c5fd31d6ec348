// Every profile value is read through its key's declaration: what a hand-edited value reads
// as, and that each fault gives exactly one log line while a valid or absent value gives none.
#include "shell/profile_keys.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shell/profile_keys_cars.hpp"
#include "shell/profile_keys_champ.hpp"
#include "shell/profile_keys_online.hpp"
#include "shell/profile_keys_tracks.hpp"
#include "tests/support/log_capture.hpp"

namespace dh::keys {
namespace {

using testing::LogCapture;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A fraction or a number out of range goes to the nearest valid value: track 2.6 reads as 3 and 12
// as 11, and an engine upgrade of 7 reads as 10 but 4 as 0. Infity has a nearest value, the
// maximum, while NaN has none. ButConfig differs: other plain numbers read as 3 without a log
// line, and a wrong kind reads as 3 with one.
TEST(ProfileKeys, WholeNumbersComeBackToTheNearestValidValue) {
  const struct {
    const WholeKey& key;
    Stored stored;
    double reads;
    bool logged;
  } cases[] = {
      {kDifficulty, std::nullopt, 2, false},  // absent: the fallback, silently
      {kDifficulty, 3.0, 3, false},
      {kDifficulty, 7.0, 3, true},
      {kDifficulty, -2.0, 1, true},
      {kDifficulty, 2.4, 2, true},
      {kDifficulty, std::string("3"), 2, true},  // a text where a number belongs
      {kDifficulty, true, 2, true},
      {kCamera, 0.0, 1, true},
      {kCoins, kNaN, 0, true},
      {kCoins, -5.0, 0, true},
      {kCoins, 1e300, kMostCoins, true},
      {kCoins, kInf, kMostCoins, true},
      {kCoins, 9007199254740991.0, 9007199254740991.0, false},
      {kChampTrack, 2.6, 3, true},
      {kChampTrack, 11.0, 11, false},
      {kChampTrack, 12.0, 11, true},
      {kChampPoints, 4e9, kMostChampPoints, true},  // once wrapped to a negative int
      {kEngineUpgrade, 7.0, 10, true},
      {kEngineUpgrade, 4.0, 0, true},
      {kEngineUpgrade, 10.0, 10, false},
      {kButConfig, std::nullopt, 1, false},
      {kButConfig, 2.0, 2, false},
      {kButConfig, 0.0, 3, false},  // every number but 1 and 2 is the third layout
      {kButConfig, 1.5, 3, false},
      {kButConfig, std::string("2"), 3, true},  // whatever its kind
      {kButConfig, false, 3, true},
      {kButConfig, kNaN, 3, true},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so a line logged by an earlier case of the same key is not
    // counted again.
    LogCapture log;
    const double v = read(c.key, c.key.name, c.stored);
    // NaN is equal to nothing, itself included, so a NaN that came through the read would fail
    // here.
    EXPECT_EQ(v, c.reads) << c.key.name << " " << log.text();
    EXPECT_EQ(log.count(std::string(c.key.name) + " holds"), c.logged ? 1 : 0)
        << c.key.name << " " << log.text();
  }
}

TEST(ProfileKeys, FlagsTextsAndDecimalsFallBackWhenTheKindIsWrong) {
  // One capture serves the whole test: of the ten reads below seven are faulty, and the total is
  // checked after the last.
  LogCapture log;
  // The fallback is true as well, so the value alone would not show whether the 1 was taken as a
  // flag; the log line expected below does.
  EXPECT_EQ(read(kSoundOn, "SoundOn", Stored{1.0}), true);
  EXPECT_EQ(read(kChampMode, "ChampMode", Stored{std::string("yes")}), false);
  EXPECT_EQ(read(kChampMode, "ChampMode", Stored{true}), true);
  EXPECT_EQ(read(kUserName, "UserName", Stored{57.0}), "");
  EXPECT_EQ(read(kChampCarType, "ChampCarType", Stored{std::string("m")}), "m");
  // The right kind is not enough: a text outside the accepted ones falls back too.
  EXPECT_EQ(read(kChampCarType, "ChampCarType", Stored{std::string("q")}), "");
  EXPECT_EQ(read(kBestLap, "BestLap3", Stored{std::string("fast")}), 10000);
  EXPECT_EQ(read(kBestLap, "BestLap3", Stored{12.34}), 12.34);
  // A number below the range goes to its lower end, 0, and not to the fallback of 10000 that the
  // text above gave.
  EXPECT_EQ(read(kBestLap, "BestLap3", Stored{-1.0}), 0);
  EXPECT_EQ(read(kTotalTime, "TotalTime2", Stored{kNaN}), 400);
  EXPECT_EQ(log.count(" holds "), 7) << log.text();
  // Family members are logged under their numbered name, BestLap3 and not BestLap, which is why
  // the name is passed to the read beside the key.
  for (const char* named :
       {"SoundOn holds the number 1", "ChampMode holds the text \"yes\"", "UserName holds the number 57",
        "ChampCarType holds the text \"q\"", "BestLap3 holds the text \"fast\"",
        "BestLap3 holds the number -1", "TotalTime2 holds the number nan"})
    EXPECT_EQ(log.count(named), 1) << named << "\n" << log.text();
}

// The numbers are appended in order with no separator, so 2 and 11 give "Cars211"; a key without
// numbers keeps its bare name.
TEST(ProfileKeys, FamiliesNameTheirMembers) {
  EXPECT_EQ(keyName(kBestLap, 7), "BestLap7");
  EXPECT_EQ(keyName(kCars, 2, 11), "Cars211");
  EXPECT_EQ(keyName(kChampPoints, 12), "ChampPoints12");
  EXPECT_EQ(keyName(kCoins), "Coins");
}

}  // namespace
}  // namespace dh::keys

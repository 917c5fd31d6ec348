// The kept lists in front of a real store: every page they give, read alone or with the pages
// of its block, in any order, is the page the store itself reads, and a change shows on all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>

#include "server/store/cached_lists_store.hpp"
#include "server/store/sqlite/sqlite_store.hpp"

namespace dh::server {
namespace {

class CachedListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(direct.ok()) << direct.error();
    // 47 players with a race on track 3, some of them at equal times; "ann…" names for the search
    for (int p = 0; p < 47; ++p) {
      const std::string name = (p % 3 == 0 ? "Ann " : "Bob ") + std::to_string(100 + p);
      std::string key = name;
      for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      ASSERT_EQ(direct.addUser(kFirstUser + p, name, key, key), AddUserResult::Added);
      ASSERT_TRUE(store(kFirstUser + p, 3, 6000 + (p * 37) % 23 * 10));
    }
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::optional<RaceId> store(UserId user, int track, std::int64_t hundredths) {
    RaceUpload race;
    race.user = user;
    race.track = track;
    race.laps = 10;
    race.timerHundredths = hundredths;
    race.recording = "0,0,-90,/";
    return cached.putRace(race);
  }

  static std::vector<RaceId> ids(const RacePage& page) {
    std::vector<RaceId> found;
    for (const auto& race : page.races) found.push_back(race.id);
    return found;
  }

  // Asks the pages of every size in a shuffled order and compares each with the store's own.
  void expectEveryPageAsStored(unsigned seed) {
    struct Ask {
      bool search;
      int count;
      long page;
    };
    std::vector<Ask> asks;
    for (const bool search : {false, true})
      for (const int count : {1, 5, 7, 20, 100, 150})
        for (long page = 0; page * count <= 60; ++page) asks.push_back({search, count, page});
    std::shuffle(asks.begin(), asks.end(), std::mt19937(seed));
    for (const Ask& ask : asks) {
      SCOPED_TRACE((ask.search ? "search, " : "track, ") + std::to_string(ask.count) + " a page, page " +
                   std::to_string(ask.page));
      const long offset = ask.page * ask.count;
      const auto got = ask.search ? cached.racesOfNames("ann", offset, ask.count)
                                  : cached.racesOnTrack(3, offset, ask.count);
      const auto want = ask.search ? direct.racesOfNames("ann", offset, ask.count)
                                   : direct.racesOnTrack(3, offset, ask.count);
      ASSERT_TRUE(got && want);
      EXPECT_EQ(ids(*got), ids(*want));
      if (!want->races.empty()) {
        EXPECT_EQ(got->total, want->total);
      }
    }
  }

  static constexpr UserId kFirstUser = 4294967296;
  const std::filesystem::path folder = [] {
    auto made =
        std::filesystem::temp_directory_path() / ("durnholt-cached-lists-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    return made;
  }();
  const std::string path = (folder / "races.db").string();
  SqliteStore direct{path, 2};
  CachedListsStore cached{std::make_unique<SqliteStore>(path, 2), [this] { return direct.changeMark(); }};
};

TEST_F(CachedListsTest, EveryPageIsTheStoresOwnWhicheverWasAskedFirst) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    expectEveryPageAsStored(seed);
    cached.renameUser(1, "x", "x", "x");  // forgets (and changes nothing: no such player)
  }
}

TEST_F(CachedListsTest, AChangeShowsOnEveryPageOfTheBlock) {
  expectEveryPageAsStored(1);
  // the fastest race moves every race one place down, on every page of every block
  ASSERT_TRUE(direct.addUser(kFirstUser + 99, "Ann Fast", "ann fast", "ann fast") == AddUserResult::Added);
  ASSERT_TRUE(store(kFirstUser + 99, 3, 100));
  expectEveryPageAsStored(2);
  // and a removal the other way
  const auto first = direct.racesOnTrack(3, 0, 1);
  ASSERT_TRUE(first && !first->races.empty());
  ASSERT_EQ(cached.removeRace(first->races[0].id), true);
  expectEveryPageAsStored(3);
}

}  // namespace
}  // namespace dh::server

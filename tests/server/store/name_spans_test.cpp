// The deep pages of a broad search count only the players at the ends of the search's keys and
// take the spans between as the database counted them (server/store/name_spans.hpp). Every page
// of every search, through uploads, renames, removals and a span split by an upload, is the page
// the search reads without the spans (adding up every matching player's races).
#include "server/store/name_spans.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/server/store/raw_store_fixture.hpp"

namespace dh::test {

// Takes a database back to before the search had spans (schema change 12).
void undoNameSpans(const TestDatabase& db) {
  const std::vector<const char*> sqlite = {"DROP TRIGGER players_added_to_spans",
                                           "DROP TRIGGER players_removed_from_spans",
                                           "DROP TRIGGER players_changed_in_spans", "DROP TABLE name_spans"};
  const std::vector<const char*> postgres = {"DROP TRIGGER players_counted_in_spans ON users",
                                             "DROP FUNCTION count_name_spans", "DROP TABLE name_spans"};
  for (const char* undo : testingPostgres() ? postgres : sqlite) ASSERT_TRUE(db.exec(undo)) << undo;
  ASSERT_TRUE(db.exec("DELETE FROM schema_migrations WHERE version = 12"));
}

namespace {

constexpr long kPlayers = 1900;
constexpr server::UserId kFirstPlayer = 1000;

// Player i (1000 + i) is "Racer" and i, "Ann" and i for every seventh, with races on tracks 1 up
// to 1 + i % 10: some 10,400 races, written past the store.
std::vector<std::string> seedStatements() {
  const long last = kPlayers - 1;
  const std::string tracks = testingPostgres() ? "generate_series(1, 10) AS t(k)" : "t";
  const std::string trackSeries =
      testingPostgres() ? ""
                        : "WITH RECURSIVE t(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM t WHERE k < 10) ";
  return {RawStoreTest::series(last) +
              "INSERT INTO users(id, name, name_key, created_at) SELECT 1000 + i, CASE WHEN i % 7 = 0 THEN "
              "'Ann' ELSE 'Racer' END || i, CASE WHEN i % 7 = 0 THEN 'ann' ELSE 'racer' END || i, 0" +
              RawStoreTest::fromSeries(last),
          trackSeries +
              "INSERT INTO races(user_id, track, laps, timer_cs, car, car_type, car_number, start_side, "
              "uploaded_at) SELECT u.id, k, 10, 6000 + u.id % 300, 1, 4, 1, 1, 0 FROM users u, " +
              tracks + " WHERE k <= 1 + u.id % 10"};
}

// Spans every `races` races, as the store would have placed them with that spacing.
std::string placeSpansEvery(int races) {
  std::string place = server::kPlaceNameSpans;
  place.replace(place.find("/ 5000"), 6, "/ " + std::to_string(races));
  return place;
}

class NameSpansTest : public RawStoreTest {
 protected:
  void SetUp() override {
    RawStoreTest::SetUp();
    if (HasFatalFailure()) return;
    for (const auto& statement : seedStatements()) ASSERT_TRUE(database->exec(statement)) << statement;
    ASSERT_TRUE(database->exec(placeSpansEvery(300)));
  }

  struct Page {
    long total = 0;
    std::vector<server::RaceId> races;
    bool operator==(const Page&) const = default;
  };
  // Pages asked of each search: of 5 (every seventeenth), 37 (every other) and 100 races, at
  // whole pages from the start and up to a page past the end.
  std::vector<Page> pagesOf(const std::string& key) {
    std::vector<Page> pages;
    const auto first = store->racesOfNames(key, 0, 1);
    EXPECT_TRUE(first);
    const long total = first ? first->total : 0;
    for (const int count : {5, 37, 100})
      for (long offset = 0; offset <= total + count; offset += count * (count == 5    ? 17
                                                                        : count == 37 ? 2
                                                                                      : 1)) {
        const auto page = store->racesOfNames(key, offset, count);
        EXPECT_TRUE(page);
        if (!page) return pages;
        Page got{page->races.empty() ? 0 : page->total, {}};
        for (const auto& race : page->races) got.races.push_back(race.id);
        pages.push_back(got);
      }
    return pages;
  }
  // The same pages read without spans, the spans put aside meanwhile and back after.
  std::vector<Page> pagesWithoutSpans(const std::string& key) {
    EXPECT_TRUE(database->exec("CREATE TABLE kept_spans AS SELECT * FROM name_spans"));
    EXPECT_TRUE(database->exec("DELETE FROM name_spans"));
    auto pages = pagesOf(key);
    EXPECT_TRUE(database->exec("INSERT INTO name_spans SELECT * FROM kept_spans"));
    EXPECT_TRUE(database->exec("DROP TABLE kept_spans"));
    return pages;
  }
  // The searches whose pages differ from those read without spans.
  std::vector<std::string> searchesAmiss() {
    std::vector<std::string> amiss;
    for (const std::string key : {"racer", "racer1", "", "ann", "zed"})
      if (pagesOf(key) != pagesWithoutSpans(key)) amiss.push_back(key);
    return amiss;
  }
};

TEST_F(NameSpansTest, EveryPageOfEverySearchIsTheCountedOnesThroughUploadsRenamesAndRemovals) {
  EXPECT_EQ(searchesAmiss(), std::vector<std::string>()) << "placed spans";

  // New races (a player's count grows) and replacements (it stays).
  for (long p = 0; p < kPlayers; p += 13) ASSERT_TRUE(upload(kFirstPlayer + p, 10, 7000 + p)) << p;
  for (long p = 0; p < kPlayers; p += 17) ASSERT_TRUE(upload(kFirstPlayer + p, 1, 7000 + p)) << p;
  EXPECT_EQ(searchesAmiss(), std::vector<std::string>()) << "uploads";

  // Players renamed across the spans, and out of and into the searches.
  for (const auto& [player, name] : std::vector<std::pair<long, std::string>>{
           {3, "ann3"}, {1400, "racer0001400"}, {14, "zed14"}, {1898, "a"}})
    ASSERT_EQ(store->renameUser(kFirstPlayer + player, name, name, name), server::RenameResult::Accepted)
        << name;
  EXPECT_EQ(searchesAmiss(), std::vector<std::string>()) << "renames";

  // Removals of players and of single races.
  for (const long player : {0L, 5L, 950L, 1899L}) ASSERT_EQ(store->removeUser(kFirstPlayer + player), true);
  const auto some = store->racesOfNames("racer", 3000, 5);
  ASSERT_TRUE(some && !some->races.empty());
  for (const auto& race : some->races) ASSERT_EQ(store->removeRace(race.id), true);
  EXPECT_EQ(searchesAmiss(), std::vector<std::string>()) << "removals";
  EXPECT_TRUE(databaseHolds("(SELECT SUM(races) FROM name_spans) = (SELECT SUM(race_count) FROM users)"));

  // The pages really come from the spans: miscount them and they go wrong.
  ASSERT_TRUE(database->exec("UPDATE name_spans SET races = races + 1 WHERE first_key <> ''"));
  EXPECT_FALSE(searchesAmiss().empty());
}

TEST_F(NameSpansTest, AnUploadSplitsASpanGrownPastTwoSpacings) {
  // One span holding every race: more than two spacings.
  ASSERT_TRUE(database->exec("DELETE FROM name_spans"));
  ASSERT_TRUE(
      database->exec("INSERT INTO name_spans(first_key, races) SELECT '', SUM(race_count) FROM users"));
  ASSERT_FALSE(databaseHolds("(SELECT COUNT(*) FROM name_spans) = 2"));  // the check can fail
  ASSERT_TRUE(upload(kFirstPlayer + 1, 9, 7001));
  // Two spans now, the new one from a player in the middle, each holding what it counts.
  EXPECT_TRUE(databaseHolds("(SELECT COUNT(*) FROM name_spans) = 2"));
  EXPECT_TRUE(databaseHolds(
      "(SELECT races FROM name_spans WHERE first_key <> '') = (SELECT SUM(race_count) "
      "FROM users WHERE name_key >= (SELECT first_key FROM name_spans WHERE first_key <> ''))"));
  EXPECT_TRUE(databaseHolds("(SELECT races FROM name_spans WHERE first_key <> '') BETWEEN 5000 AND 5460"));
  EXPECT_TRUE(databaseHolds("(SELECT SUM(races) FROM name_spans) = (SELECT SUM(race_count) FROM users)"));
  EXPECT_EQ(searchesAmiss(), std::vector<std::string>());
}

}  // namespace
}  // namespace dh::test

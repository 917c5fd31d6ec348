// The deep pages of a track's list start at the database's anchors (server/store/track_anchors.hpp)
// instead of stepping over every race before them. Whatever happens to the races (uploads that
// widen a gap until a new anchor goes in, replacements, removals, an anchor's own race removed,
// times edited behind the service's back), every page of every size is the page of the track's
// whole list read from its start.
#include "server/store/track_anchors.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "tests/server/store/raw_store_fixture.hpp"

namespace dh::test {

void undoNameSpans(const TestDatabase& db);  // name_spans_test.cpp

// Takes a database back to before the tracks' lists had anchors (schema change 11), as a
// database an older service left.
void undoTrackAnchors(const TestDatabase& db) {
  undoNameSpans(db);
  const std::vector<const char*> sqlite = {
      "DROP TRIGGER races_added_move_anchors", "DROP TRIGGER races_removed_move_anchors",
      "DROP TRIGGER races_changed_move_anchors", "DROP TABLE track_anchors"};
  const std::vector<const char*> postgres = {
      "DROP TRIGGER races_changed_move_anchors ON races", "DROP FUNCTION move_track_anchors",
      "CREATE OR REPLACE FUNCTION count_track_races() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
      "IF TG_OP = 'INSERT' THEN INSERT INTO track_counts(track, races) VALUES(NEW.track, 1) ON "
      "CONFLICT(track) "
      "DO UPDATE SET races = track_counts.races + 1; ELSE UPDATE track_counts SET races = races - 1 WHERE "
      "track = OLD.track; END IF; RETURN NULL; END $$",
      "DROP TABLE track_anchors"};
  for (const char* undo : testingPostgres() ? postgres : sqlite) ASSERT_TRUE(db.exec(undo)) << undo;
  ASSERT_TRUE(db.exec("DELETE FROM schema_migrations WHERE version = 11"));
}

namespace {

constexpr int kTrack = 4;
constexpr long kSeeded = 2600;  // the races put in behind the store, five anchors' worth
constexpr long kPlayers = 3400;
constexpr server::UserId kFirstPlayer = 1000;

// Players 1000.. and a race of track 4 for the first 2,600 of them, at times that repeat (equal
// times go by id), written past the store the way a seeded or an older database holds them.
std::vector<std::string> seedStatements() {
  const long players = kPlayers - 1, raced = kSeeded - 1;
  return {RawStoreTest::series(players) +
              "INSERT INTO users(id, name, name_key, created_at) SELECT 1000 + i, " +
              "'Racer' || i, 'racer' || i, 0" + RawStoreTest::fromSeries(players),
          RawStoreTest::series(raced) +
              "INSERT INTO races(user_id, track, laps, timer_cs, car, car_type, car_number, start_side, "
              "uploaded_at) SELECT 1000 + i, 4, 10, 6000 + (i * 7919) % 400 * 10, 1, 4, 1, 1, 0" +
              RawStoreTest::fromSeries(raced),
          server::kPlaceTrackAnchors};
}

class TrackAnchorsTest : public RawStoreTest {
 protected:
  void SetUp() override {
    RawStoreTest::SetUp();
    if (HasFatalFailure()) return;
    for (const auto& statement : seedStatements()) ASSERT_TRUE(database->exec(statement)) << statement;
  }
  std::optional<server::RaceId> upload(server::UserId player, std::int64_t hundredths) {
    return RawStoreTest::upload(player, kTrack, hundredths);
  }

  // The track's whole list read from its start, checked to be in the list's order.
  std::vector<server::RaceSummary> wholeList() {
    const auto all = store->racesOnTrack(kTrack, 0, 100000);
    EXPECT_TRUE(all);
    if (!all) return {};
    EXPECT_EQ(all->total, static_cast<long>(all->races.size()));
    EXPECT_TRUE(std::is_sorted(all->races.begin(), all->races.end(), [](const auto& a, const auto& b) {
      return std::tie(a.timerHundredths, a.id) < std::tie(b.timerHundredths, b.id);
    }));
    return all->races;
  }

  // How many pages (of 5, 20 and 100 races, and at offsets that are no whole page) differ from
  // the whole list's; a page differs in its races or its total.
  int pagesAmiss(const std::vector<server::RaceSummary>& whole) {
    int amiss = 0;
    const auto total = static_cast<long>(whole.size());
    for (const long count : {5L, 20L, 100L, 333L}) {
      for (long offset = 0; offset <= total + count; offset += count == 333 ? 331 : count) {
        const auto page = store->racesOnTrack(kTrack, offset, static_cast<int>(count));
        if (!page) return -1;
        std::vector<server::RaceId> want, got;
        for (long i = offset; i < std::min(total, offset + count); ++i) want.push_back(whole[i].id);
        for (const auto& race : page->races) got.push_back(race.id);
        if (got != want || (!want.empty() && page->total != total)) ++amiss;
      }
    }
    return amiss;
  }

  void expectEveryPageRight(const char* after) {
    SCOPED_TRACE(after);
    const auto whole = wholeList();
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(pagesAmiss(whole), 0);
  }
};

TEST_F(TrackAnchorsTest, EveryPageIsTheWholeListsThroughUploadsReplacementsRemovalsAndEdits) {
  expectEveryPageRight("the seeded races");

  // 800 new players faster than everyone: the first gap grows past two spacings, and a new
  // anchor goes in where the uploads leave it too wide.
  for (long p = kSeeded; p < kSeeded + 800; ++p)
    ASSERT_TRUE(upload(kFirstPlayer + p, 5000 + (p * 13) % 900)) << p;
  expectEveryPageRight("uploads ahead of every anchor");

  // Seeded players replace their races, some now faster and some slower.
  for (long p = 0; p < kSeeded; p += 9)
    ASSERT_TRUE(upload(kFirstPlayer + p, 5500 + (p * 31) % 3000 * 10)) << p;
  expectEveryPageRight("replacements");

  // Removals, among them races whose keys are anchors (those at whole spacings of the list).
  auto whole = wholeList();
  ASSERT_GT(whole.size(), 3000u);
  for (const std::size_t at : {std::size_t{0}, std::size_t{499}, std::size_t{500}, std::size_t{1000},
                               std::size_t{1500}, whole.size() - 1})
    ASSERT_EQ(store->removeRace(whole[at].id), true) << at;
  ASSERT_EQ(store->removeUser(kFirstPlayer + 2), true);
  expectEveryPageRight("removals");

  // Times edited in the database itself, by no service.
  ASSERT_TRUE(database->exec("UPDATE races SET timer_cs = 4000 + id % 7 WHERE id % 11 = 3"));
  expectEveryPageRight("times edited behind the service's back");

  // A store opened anew on the same database reads the same pages.
  open();
  expectEveryPageRight("the store opened again");

  // The pages really start at the anchors, the new ones among them: miscount only the anchors
  // the uploads ahead of the others made, and deep pages go wrong.
  whole = wholeList();
  ASSERT_TRUE(
      database->exec("UPDATE track_anchors SET races_before = races_before + 1 WHERE timer_cs < 6000"));
  EXPECT_GT(pagesAmiss(whole), 0);
}

TEST_F(TrackAnchorsTest, ADatabaseFromBeforeTheAnchorsGetsThemWhenOpened) {
  store.reset();
  undoTrackAnchors(*database);
  ASSERT_TRUE(
      database->exec("INSERT INTO races(user_id, track, laps, timer_cs, car, car_type, car_number, "
                     "start_side, uploaded_at) VALUES(4000, 4, 10, 7000, 1, 4, 1, 1, 0)"));
  open();
  ASSERT_TRUE(store->healthy());
  expectEveryPageRight("the upgrade");
  const auto whole = wholeList();
  ASSERT_TRUE(database->exec("UPDATE track_anchors SET races_before = races_before + 1"));
  EXPECT_GT(pagesAmiss(whole), 0);
  // Uploads after the upgrade keep them right.
  ASSERT_TRUE(database->exec("UPDATE track_anchors SET races_before = races_before - 1"));
  for (long p = kSeeded; p < kSeeded + 50; ++p) ASSERT_TRUE(upload(kFirstPlayer + p, 7000 + p % 40)) << p;
  expectEveryPageRight("uploads after the upgrade");
}

TEST_F(TrackAnchorsTest, AStoreUploadedIntoFromEmptyPlacesItsOwnAnchors) {
  // No anchors at all: every race came after the last placing.
  ASSERT_TRUE(database->exec("DELETE FROM track_anchors"));
  for (long p = kSeeded; p < kSeeded + 700; ++p)
    ASSERT_TRUE(upload(kFirstPlayer + p, 20000 + (p * 7) % 500)) << p;
  expectEveryPageRight("anchors placed by uploads alone");
  const auto whole = wholeList();
  ASSERT_TRUE(database->exec("UPDATE track_anchors SET races_before = races_before - 1"));
  EXPECT_GT(pagesAmiss(whole), 0);
}

}  // namespace
}  // namespace dh::test

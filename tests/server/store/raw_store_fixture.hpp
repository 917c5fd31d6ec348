#pragma once
// A store of either kind straight on a fresh test database, without the kept pages in front,
// so that a test sees what the database itself answers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "server/store/postgres/pg_pool.hpp"
#include "server/store/postgres/postgres_store.hpp"
#include "server/store/sqlite/sqlite_store.hpp"
#include "tests/server/support/test_database.hpp"

namespace dh::test {

class RawStoreTest : public ::testing::Test {
 public:
  // Fixed SQL for either database: the series 0..last as `i`, written before a SELECT's FROM
  // (SQLite) or as its FROM (PostgreSQL).
  static std::string series(long last) {
    return testingPostgres() ? ""
                             : "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                   std::to_string(last) + ") ";
  }
  static std::string fromSeries(long last) {
    return testingPostgres() ? " FROM generate_series(0, " + std::to_string(last) + ") AS i" : " FROM n";
  }

 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder);
    database = std::make_unique<TestDatabase>(folder);
    ASSERT_TRUE(database->ok()) << database->error();
    open();
    ASSERT_TRUE(store->healthy());
  }
  void TearDown() override {
    store.reset();
    database.reset();
    std::filesystem::remove_all(folder);
  }
  // Opens the store (again), applying the schema's changes the database has not seen.
  void open() {
    store.reset();
    if (testingPostgres()) {
      auto pool = std::make_shared<server::PgPool>(database->address(), 2);
      store = std::make_unique<server::PostgresStore>(pool, database->address(), 2, nullptr);
    } else {
      store = std::make_unique<server::SqliteStore>(database->address(), 2);
    }
  }
  // A race of `player` on `track`, through the store as an upload stores it.
  std::optional<server::RaceId> upload(server::UserId player, int track, std::int64_t hundredths) {
    server::RaceUpload race;
    race.user = player;
    race.track = track;
    race.laps = 10;
    race.timerHundredths = hundredths;
    race.recording = "0,0,-90,/";
    return store->putRace(race);
  }
  // Whether the SQL condition holds in the database: the statement fails when it does not.
  bool databaseHolds(const std::string& condition) const {
    return database->exec(testingPostgres()
                              ? "SELECT 1 / (CASE WHEN " + condition + " THEN 1 ELSE 0 END)"
                              : "SELECT json(CASE WHEN " + condition + " THEN '1' ELSE 'x' END)");
  }

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("durnholt-raw-store-" + std::to_string(::getpid()));
  std::unique_ptr<TestDatabase> database;
  std::unique_ptr<server::RaceStore> store;
};

}  // namespace dh::test

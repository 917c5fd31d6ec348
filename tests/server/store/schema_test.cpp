// The schema on start-up: services started together on an empty database all come up (they
// take turns applying the migrations), and a service refuses a database that a newer one has
// already moved on.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "formats/race_list.hpp"
#include "server/service/names.hpp"
#include "tests/server/support/http_client.hpp"
#include "tests/server/support/server_process.hpp"

namespace dh::test {

// Takes a database back to before the tracks' lists had anchors (track_anchors_test.cpp).
void undoTrackAnchors(const TestDatabase& db);

namespace {

TEST(SchemaTest, ServicesStartedTogetherOnAnEmptyDatabaseAllComeUp) {
  // A new database each round: the race is in creating it, and it does not always show.
  for (int round = 0; round < 8; ++round) {
    ServerProcess owner;  // owns the empty database, never started
    ASSERT_TRUE(owner.ownDatabase()->ok()) << owner.ownDatabase()->error();
    std::vector<std::unique_ptr<ServerProcess>> instances;
    for (int i = 0; i < 4; ++i) instances.push_back(std::make_unique<ServerProcess>(owner.database()));
    std::vector<std::thread> starting;
    std::vector<char> started(instances.size(), 0);
    for (std::size_t i = 0; i < instances.size(); ++i)
      starting.emplace_back([&, i] { started[i] = instances[i]->start(); });
    for (auto& thread : starting) thread.join();
    for (std::size_t i = 0; i < instances.size(); ++i) {
      ASSERT_TRUE(started[i]) << "round " << round << " instance " << i << ": " << instances[i]->log();
      // Each one answers from the tables it shares with the others.
      EXPECT_EQ(HttpClient(instances[i]->port()).send(protocol::kHealth, {}).body, "ok");
      EXPECT_FALSE(signUp(HttpClient(instances[i]->port())).id.empty());
    }
  }
}

TEST(SchemaTest, ANewerSchemaIsRefusedAndAnOlderOneIsKept) {
  ServerProcess server;
  ASSERT_TRUE(server.ownDatabase()->ok()) << server.ownDatabase()->error();
  ASSERT_TRUE(server.start()) << server.log();
  const auto who = signUp(HttpClient(server.port()));
  ASSERT_FALSE(who.id.empty());
  ASSERT_EQ(server.terminate(), 0);
  // Starting again on its own schema changes nothing and keeps the data.
  ASSERT_TRUE(server.start()) << server.log();
  EXPECT_EQ(changeName(HttpClient(server.port()), who.id, "Still Here"), "0");
  ASSERT_EQ(server.terminate(), 0);

  // A later service recorded a change this binary does not know.
  ASSERT_TRUE(server.ownDatabase()->exec(
      "INSERT INTO schema_migrations(version, title) VALUES(9999, 'from the future')"))
      << "cannot age the schema";
  EXPECT_FALSE(server.start());
  EXPECT_NE(server.log().find("newer than this server"), std::string::npos) << server.log();
}

// Takes a database back to before the lists had a change mark of their own (schema change 10).
void undoListChangeMark(const TestDatabase& db) {
  undoTrackAnchors(db);
  const std::vector<const char*> sqlite = {"DROP TRIGGER races_added_change_lists",
                                           "DROP TRIGGER races_removed_change_lists",
                                           "DROP TRIGGER names_change_lists", "DROP TABLE list_changes"};
  const std::vector<const char*> postgres = {
      "DROP TRIGGER races_change_lists ON races", "DROP TRIGGER names_change_lists ON users",
      "DROP FUNCTION mark_lists_changed", "DROP SEQUENCE list_changes"};
  for (const char* undo : testingPostgres() ? postgres : sqlite) ASSERT_TRUE(db.exec(undo)) << undo;
  ASSERT_TRUE(db.exec("DELETE FROM schema_migrations WHERE version = 10"));
}

// Takes a database back to before stored names were compared in their compatibility form
// (schema change 9), and the changes after it.
void undoSkeletonsRenewed(const TestDatabase& db) {
  undoListChangeMark(db);
  for (const char* undo :
       {"DROP TABLE skeletons_to_renew", "DELETE FROM schema_migrations WHERE version = 9"})
    ASSERT_TRUE(db.exec(undo)) << undo;
}

// Takes a database back to before the service drove races again (schema change 8), and the
// changes after it.
void undoRacesDrivenAgain(const TestDatabase& db) {
  undoSkeletonsRenewed(db);
  for (const char* undo :
       {"ALTER TABLE races DROP COLUMN driven", "ALTER TABLE recordings DROP COLUMN inputs",
        "ALTER TABLE recordings DROP COLUMN engine", "DELETE FROM schema_migrations WHERE version = 8"})
    ASSERT_TRUE(db.exec(undo)) << undo;
}

TEST(SchemaTest, TheUpgradeKeepsOldRacesNotDrivenAgainAndTakesTheLapsSentAloneOffTheBoards) {
  ServerProcess server;
  ASSERT_TRUE(server.start()) << server.log();
  ASSERT_EQ(server.terminate(), 0);
  const TestDatabase& db = *server.ownDatabase();
  undoRacesDrivenAgain(db);
  // A player of that time with a race and a lap sent alone.
  ASSERT_TRUE(db.exec(
      "INSERT INTO users(id, name, name_key, created_at) VALUES(4294967301, 'Ann Old', 'ann old', 0)"));
  ASSERT_TRUE(
      db.exec("INSERT INTO races(id, user_id, track, laps, timer_cs, car, car_type, car_number, start_side, "
              "uploaded_at) VALUES(7, 4294967301, 3, 10, 8345, 5, 4, 8, 2, 0)"));
  ASSERT_TRUE(db.exec("INSERT INTO recordings(race_id, data) VALUES(7, '0,0,-90,/')"));
  ASSERT_TRUE(
      db.exec("INSERT INTO best_laps(user_id, track, lap_ms, set_seq) VALUES(4294967301, 3, 2600, 1)"));

  ASSERT_TRUE(server.start()) << server.log();
  const HttpClient client(server.port());
  // The race keeps its place and its time, marked as not driven again.
  const auto list = format::parseRaceList(raceListPage(client, 3, 1).body);
  ASSERT_EQ(list.entries.size(), 1u);
  EXPECT_EQ(list.entries[0].text, "83.45");
  EXPECT_NE(client.get("/race/7").body.find("Not driven again"), std::string::npos);
  EXPECT_NE(client.get("/track/3").body.find("not driven again"), std::string::npos);
  // The lap that came alone is off the board.
  EXPECT_EQ(client.send(protocol::kBoard, {{"track", "3"}}).body, "0,0,0");
}

// A store from before the default names were kept: players whose name was still the old default
// made from their identity ("Player" and 100 + the identity) get a new default name when the
// service upgrades it, on the lists, in the search and on the boards alike; other names stay.
TEST(SchemaTest, TheUpgradeGivesTheExposedOldDefaultNamesNewOnes) {
  ServerProcess server;
  ASSERT_TRUE(server.start()) << server.log();
  ASSERT_EQ(server.terminate(), 0);
  const TestDatabase& db = *server.ownDatabase();
  // Back to the schema before the change (and the ones after it), with three players of that time.
  undoRacesDrivenAgain(db);
  ASSERT_TRUE(db.exec("DROP INDEX users_by_default_name"));
  ASSERT_TRUE(db.exec("ALTER TABLE users DROP COLUMN default_name"));
  ASSERT_TRUE(db.exec("DROP TABLE exposed_names"));
  ASSERT_TRUE(db.exec("DELETE FROM schema_migrations WHERE version = 7"));
  ASSERT_TRUE(
      db.exec("INSERT INTO users(id, name, name_key, created_at) VALUES"
              "(4294967297, 'Player4294967397', 'player4294967397', 0),"  // the old default of its identity
              "(4294967298, 'Player4294967397x', 'player4294967397x', 0),"
              "(4294967299, 'Ann Old', 'ann old', 0)"));
  // Their races show their names (the laps of that time are taken off the boards by the next change).
  ASSERT_TRUE(db.exec(
      "INSERT INTO races(id, user_id, track, laps, timer_cs, car, car_type, car_number, start_side, "
      "uploaded_at) VALUES(1, 4294967297, 5, 10, 30000, 1, 4, 1, 2, 0), (2, 4294967298, 5, 10, 31000, 1, "
      "4, 1, 2, 0)"));
  ASSERT_TRUE(db.exec("INSERT INTO recordings(race_id, data) VALUES(1, '0,0,-90,/'), (2, '0,0,-90,/')"));

  ASSERT_TRUE(server.start()) << server.log();
  EXPECT_NE(server.log().find("1 players had the old default name"), std::string::npos) << server.log();
  const HttpClient client(server.port());
  // The exposed name is gone; the other name that only begins like it stays.
  const auto list = format::parseRaceList(raceListPage(client, 5, 1).body);
  ASSERT_EQ(list.entries.size(), 2u);
  EXPECT_EQ(list.entries[1].userName, "Player4294967397x");
  const std::string row = list.entries[0].userName;
  EXPECT_EQ(row.size(), 16u) << row;
  EXPECT_EQ(row.substr(0, 6), "Player");
  EXPECT_EQ(row.find("4294967"), std::string::npos) << row;
  // The new name is the player's default from now on; a player from before without one gets
  // one drawn and kept the first time they ask for it.
  EXPECT_EQ(changeName(client, "4294967297", "Someone"), "0");
  EXPECT_EQ(changeName(client, "4294967297", ""), "0");
  EXPECT_NE(changeName(client, signUp(client).id, row), "0");
  EXPECT_EQ(changeName(client, "4294967299", ""), "0");
  EXPECT_EQ(changeName(client, "4294967299", "Ann Old"), "0");
  EXPECT_EQ(changeName(client, "4294967298", "Player4294967397x"), "0");  // its own, unchanged
  // Started again, nobody is renamed twice.
  ASSERT_EQ(server.terminate(), 0);
  ASSERT_TRUE(server.start()) << server.log();
  EXPECT_NE(changeName(HttpClient(server.port()), signUp(HttpClient(server.port())).id, row), "0");
}

// A store from before names were compared in their compatibility form: the upgrade makes the
// skeletons of the names that are not all ASCII anew, so a plain look-alike of a stored
// full-width name is taken; a pair that already stood side by side keeps both names.
TEST(SchemaTest, TheUpgradeComparesStoredNamesInTheirCompatibilityForm) {
  ServerProcess server;
  ASSERT_TRUE(server.start()) << server.log();
  ASSERT_EQ(server.terminate(), 0);
  const TestDatabase& db = *server.ownDatabase();
  undoSkeletonsRenewed(db);
  const std::string finn = server::nameSkeleton("finn");
  ASSERT_TRUE(
      db.exec("INSERT INTO users(id, name, name_key, created_at, name_skeleton) VALUES"
              "(4294967301, '\xef\xbc\xa2\xef\xbd\x8f\xef\xbd\x82Z', "
              "'\xef\xbc\xa2\xef\xbd\x8f\xef\xbd\x82z', 0, 'made the old way 1'),"
              "(4294967302, '\xef\xac\x81nn', '\xef\xac\x81nn', 0, 'made the old way 2'),"
              "(4294967303, 'finn', 'finn', 0, '" +
              finn + "')"));
  ASSERT_TRUE(server.start()) << server.log();
  const HttpClient client(server.port());
  const auto newcomer = signUp(client);
  EXPECT_NE(changeName(client, newcomer.id, "BobZ"), "0");   // the full-width one's now
  EXPECT_EQ(changeName(client, "4294967303", "finn"), "0");  // the pair stands, each keeps theirs
  EXPECT_EQ(changeName(client, newcomer.id, "Fresh"), "0");
  ASSERT_EQ(server.terminate(), 0);
  ASSERT_TRUE(server.start()) << server.log();
  EXPECT_NE(changeName(HttpClient(server.port()), newcomer.id, "bobz"), "0");
}

// Files made before the schema had versions: the first service that counted them had the
// tables of version 1, the next one added the name skeletons and fingerprints by hand.
TEST(SchemaTest, AFileFromBeforeTheVersionsIsTakenOverWithItsData) {
  if (testingPostgres()) GTEST_SKIP() << "only SQLite files predate the schema versions";
  constexpr const char* kFirstTables = R"sql(
CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT NOT NULL, name_key TEXT NOT NULL UNIQUE,
  created_at INTEGER NOT NULL);
CREATE TABLE races(id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL REFERENCES users(id),
  track INTEGER NOT NULL, laps INTEGER NOT NULL, timer_cs INTEGER NOT NULL, car INTEGER NOT NULL,
  car_type INTEGER NOT NULL, car_number INTEGER NOT NULL, start_side INTEGER NOT NULL,
  uploaded_at INTEGER NOT NULL, UNIQUE(user_id, track));
CREATE INDEX races_by_track ON races(track, timer_cs, id);
CREATE TABLE recordings(race_id INTEGER PRIMARY KEY REFERENCES races(id) ON DELETE CASCADE, data BLOB NOT NULL);
CREATE TABLE track_counts(track INTEGER PRIMARY KEY, races INTEGER NOT NULL);
INSERT INTO users VALUES(4294967296, 'Old Timer', 'old timer', 0);
INSERT INTO races VALUES(1, 4294967296, 3, 10, 9000, 5, 4, 8, 1, 0);
INSERT INTO recordings VALUES(1, '0,0,-90,/');
INSERT INTO track_counts VALUES(3, 1);
)sql";
  constexpr const char* kHandMadeColumns = R"sql(
ALTER TABLE users ADD COLUMN name_skeleton TEXT;
ALTER TABLE races ADD COLUMN print_key INTEGER NOT NULL DEFAULT 0;
ALTER TABLE races ADD COLUMN print BLOB;
CREATE UNIQUE INDEX users_by_skeleton ON users(name_skeleton);
)sql";
  for (const bool withColumns : {false, true}) {
    ServerProcess server;
    ASSERT_TRUE(server.ownDatabase()->exec(kFirstTables));
    if (withColumns) {
      ASSERT_TRUE(server.ownDatabase()->exec(kHandMadeColumns));
    }
    ASSERT_TRUE(server.start()) << server.log();
    const HttpClient client(server.port());
    const auto list = raceListPage(client, 3, 1);
    EXPECT_NE(list.body.find(",Old Timer,1,"), std::string::npos) << list.body;
    EXPECT_EQ(download(client, "1").body, "0,0,-90,/");
    EXPECT_EQ(changeName(client, "4294967296", "Old Timer Two"), "0");
    const auto newcomer = signUp(client);
    EXPECT_NE(changeName(client, newcomer.id, "old timer two"), "0");
    // Started again, it finds every change recorded and changes nothing.
    ASSERT_EQ(server.terminate(), 0);
    ASSERT_TRUE(server.start()) << server.log();
    EXPECT_EQ(HttpClient(server.port()).send(protocol::kHealth, {}).body, "ok");
  }
}

}  // namespace
}  // namespace dh::test

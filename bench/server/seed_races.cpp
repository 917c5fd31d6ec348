// Fills a fresh race database quickly: players with a race on every track, all in one
// transaction, each with a recording of about the size a 230-second race writes, and (on
// SQLite) a best lap of each race's driver on the track's leaderboard.
//   server_bench_seed FILE|postgresql://... RACES RECORDING_BYTES
//   server_bench_seed --version     (the version of the seeded rows)
// On PostgreSQL the rows are made by the server itself (generate_series) from a few dozen
// recordings sent once, which fills a million races in minutes.
// Prints the id of one race whose recording is exactly RECORDING_BYTES long, and writes that
// recording to FILE.recording for the static-file comparison.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "formats/protocol.hpp"
#include "formats/recording.hpp"
#include "race/data/game_counts.hpp"
#include "server/store/name_spans.hpp"
#include "server/store/postgres/pg_connection.hpp"
#include "server/store/sqlite/sqlite_store.hpp"
#include "server/store/store_factory.hpp"
#include "server/store/track_anchors.hpp"

namespace {

// A recording of driving samples, closed with "/" and exactly `bytes` long: the last sample
// stands still with a rotation of as many digits as the length needs.
std::string makeRecording(std::size_t bytes, std::mt19937& random) {
  std::uniform_real_distribution<double> step(-9.99, 9.99);
  std::string text;
  double heading = -90;
  while (true) {
    heading += step(random) / 4;
    const auto sample = dh::format::formatSample({step(random), step(random), heading});
    if (text.size() + sample.size() + 1 + 30 > bytes) break;
    text += sample;
  }
  std::size_t left = bytes - 1 - text.size();
  while (left > 30) {
    text += "0,0,0,";
    left -= 6;
  }
  text += "0,0," + std::string(left - 5, '1') + ",/";
  return text;
}

bool exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
  std::fprintf(stderr, "seed: %s\n", error ? error : "?");
  sqlite3_free(error);
  return false;
}

// Reads every table and index of the SQLite file but the recordings into the page cache, the
// way the benchmark reads a PostgreSQL store's into its buffers: a kept store was last read
// long ago, and a file of a million recordings is too large to read whole. The names come from
// the file's own schema.
int warmSqlite(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 1;
  std::vector<std::string> reads;
  sqlite3_stmt* parts = nullptr;
  sqlite3_prepare_v2(
      db,
      "SELECT m.type, m.name, m.tbl_name, (SELECT name FROM pragma_index_info(m.name) WHERE seqno = 0) "
      "FROM sqlite_master m WHERE m.type IN ('table', 'index') AND m.tbl_name <> 'recordings' "
      "AND m.name NOT LIKE 'sqlite_%'",
      -1, &parts, nullptr);
  while (sqlite3_step(parts) == SQLITE_ROW) {
    auto column = [&](int i) {
      return std::string(reinterpret_cast<const char*>(sqlite3_column_text(parts, i)));
    };
    if (column(0) == "table")
      reads.push_back("SELECT * FROM \"" + column(1) + "\" NOT INDEXED");
    else if (sqlite3_column_type(parts, 3) != SQLITE_NULL)
      reads.push_back("SELECT \"" + column(3) + "\" FROM \"" + column(2) + "\" INDEXED BY \"" + column(1) +
                      "\" ORDER BY \"" + column(3) + "\"");
  }
  sqlite3_finalize(parts);
  for (const auto& read : reads) {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, read.c_str(), -1, &rows, nullptr) == SQLITE_OK)
      while (sqlite3_step(rows) == SQLITE_ROW) {
      }
    sqlite3_finalize(rows);
  }
  sqlite3_close(db);
  return 0;
}

// The same players and races as the SQLite seed, made by the server. Returns the sample race.
long seedPostgres(const std::string& address, long races, const std::vector<std::string>& recordings) {
  {
    std::string error;
    if (!dh::server::openStores(address, 1, error)) {  // the tables exactly as the server makes them
      std::fprintf(stderr, "seed: %s\n", error.c_str());
      return -1;
    }
  }
  dh::server::PgConnection db(address);
  auto run = [&](const char* sql) {
    const auto result = db.exec(sql);
    if (!result.ok()) std::fprintf(stderr, "seed: %s\n", result.message().c_str());
    return result.ok();
  };
  if (!run("SET statement_timeout = 0")) return -1;  // filling takes minutes, not the service's seconds
  if (!run("CREATE TEMPORARY TABLE seed_recordings(k INTEGER PRIMARY KEY, data BYTEA NOT NULL)")) return -1;
  for (std::size_t i = 0; i < recordings.size(); ++i)
    if (!db.run("INSERT INTO seed_recordings VALUES($1, $2)",
                dh::server::PgParams().add(static_cast<std::int64_t>(i)).addBytes(recordings[i]))
             .ok())
      return -1;
  const long players = (races + dh::kTracks - 1) / dh::kTracks;  // a race on every track each
  const auto fill = db.run(
      "WITH made AS (SELECT (4294967296 + p * 7919)::bigint AS id, p FROM generate_series(0, $1::bigint - 1) "
      "p) "
      "INSERT INTO users(id, name, name_key, created_at) "
      "SELECT id, 'Player' || (1000000000 + p), 'player' || (1000000000 + p), 0 FROM made",
      dh::server::PgParams().add(players));
  if (!fill.ok()) {
    std::fprintf(stderr, "seed: %s\n", fill.message().c_str());
    return -1;
  }
  // The per-track counts are set once at the end instead of by a trigger per row.
  // So are the search's spans: counted per row, one transaction would update one span row a
  // million times.
  if (!run("ALTER TABLE races DISABLE TRIGGER races_counted") ||
      !run("ALTER TABLE users DISABLE TRIGGER players_counted_in_spans"))
    return -1;
  const auto raced = db.run(
      "INSERT INTO races(user_id, track, laps, timer_cs, car, car_type, car_number, start_side, uploaded_at) "
      "SELECT 4294967296 + (n / $2) * 7919, 1 + n % $2, 10, 6000 + (random() * 23999)::int, "
      "1 + (random() * 11)::int, 4, 1 + (n / 10) % 99, 1 + n % 2, 0 FROM generate_series(0, $1::bigint - 1) "
      "n",
      dh::server::PgParams().add(races).add(std::int64_t{dh::kTracks}));
  if (!raced.ok()) {
    std::fprintf(stderr, "seed: %s\n", raced.message().c_str());
    return -1;
  }
  if (!run("ALTER TABLE races ENABLE TRIGGER races_counted") ||
      !run("ALTER TABLE users ENABLE TRIGGER players_counted_in_spans") ||
      !run("INSERT INTO track_counts(track, races) SELECT track, COUNT(*) FROM races GROUP BY track "
           "ON CONFLICT(track) DO UPDATE SET races = excluded.races") ||
      !run(dh::server::kPlaceTrackAnchors) ||  // the anchors' triggers were off with the counts'
      !run(dh::server::kPlaceNameSpans) ||
      !run("INSERT INTO recordings(race_id, data) SELECT r.id, s.data FROM races r "
           "JOIN seed_recordings s ON s.k = r.id % 32") ||
      !run("VACUUM ANALYZE"))
    return -1;
  // A race whose recording is the one written out for the comparison.
  const auto sample = db.run("SELECT id FROM races WHERE id % 32 = $1 ORDER BY id OFFSET $2 LIMIT 1",
                             dh::server::PgParams().add((races / 2) % 32).add(races / 64));
  if (!sample.ok() || sample.rows() != 1) return -1;
  return static_cast<long>(sample.integer(0, 0));
}

}  // namespace

// Moves whenever the seeded rows change, so that a benchmark keeping a seeded store between
// runs (bench/server/run.sh) seeds again instead of measuring other rows.
constexpr int kSeedVersion = 2;

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("%d\n", kSeedVersion);
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "--warm") return warmSqlite(argv[2]);
  if (argc != 4) {
    std::fprintf(stderr, "usage: server_bench_seed FILE RACES RECORDING_BYTES | --warm FILE\n");
    return 2;
  }
  const std::string path = argv[1];
  const long races = std::stol(argv[2]);
  const std::size_t bytes = std::stoul(argv[3]);
  std::mt19937 random(2024);
  // A few dozen distinct recordings are enough to keep the pages realistic without spending
  // the seeding time on text generation.
  std::vector<std::string> recordings;
  for (int i = 0; i < 32; ++i) recordings.push_back(makeRecording(bytes, random));
  if (dh::server::isPostgresAddress(path)) {
    const long sampleRace = seedPostgres(path, races, recordings);
    if (sampleRace < 0) return 1;
    const long kind = sampleRace % 32;
    std::ofstream(
        std::string(std::getenv("SEED_RECORDING_FILE") ? std::getenv("SEED_RECORDING_FILE") : "/dev/null"),
        std::ios::binary)
        << recordings[static_cast<std::size_t>(kind)];
    std::printf("%ld\n", sampleRace);
    return 0;
  }
  {
    dh::server::SqliteStore store(path, 1);  // creates the tables exactly as the server does
    if (!store.ok()) {
      std::fprintf(stderr, "seed: %s\n", store.error().c_str());
      return 1;
    }
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 1;
  // A throw-away database for measuring: no need to wait for the disk while filling it.
  exec(db, "PRAGMA synchronous=OFF");
  exec(db, "PRAGMA journal_mode=OFF");  // written once, straight into the file
  if (!exec(db, "BEGIN")) return 1;
  sqlite3_stmt* user = nullptr;
  sqlite3_stmt* race = nullptr;
  sqlite3_stmt* recording = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO users(id, name, name_key, created_at) VALUES(?1, ?2, lower(?2), 0)", -1,
                     &user, nullptr);
  sqlite3_prepare_v2(
      db,
      "INSERT INTO races(user_id, track, laps, timer_cs, car, car_type, car_number, start_side, "
      "uploaded_at) VALUES(?1, ?2, 10, ?3, ?4, 4, ?5, ?6, 0)",
      -1, &race, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO recordings(race_id, data) VALUES(?1, ?2)", -1, &recording, nullptr);
  // Every race's driver holds a best lap on its track's leaderboard, a tenth of the race time.
  sqlite3_stmt* lap = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO best_laps(user_id, track, lap_ms, set_seq) VALUES(?1, ?2, ?3, ?4)", -1,
                     &lap, nullptr);
  std::uniform_int_distribution<int> timer(6000, 29999);
  std::uniform_int_distribution<int> car(1, 12);
  const long players = (races + dh::kTracks - 1) / dh::kTracks;  // a race on every track each
  long stored = 0;
  long sampleRace = 0;
  for (long p = 0; p < players && stored < races; ++p) {
    const std::int64_t id = (std::int64_t(1) << 32) + p * 7919;
    // a default name's form: "Player" and ten digits that say nothing of the identity
    const std::string name =
        std::string(dh::protocol::kDefaultNamePrefix) + std::to_string(1'000'000'000 + p);
    sqlite3_bind_int64(user, 1, id);
    sqlite3_bind_text(user, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(user) != SQLITE_DONE) return 1;
    sqlite3_reset(user);
    for (int track = 1; track <= dh::kTracks && stored < races; ++track, ++stored) {
      sqlite3_bind_int64(race, 1, id);
      sqlite3_bind_int(race, 2, track);
      const int hundredths = timer(random);
      sqlite3_bind_int(race, 3, hundredths);
      sqlite3_bind_int(race, 4, car(random));
      sqlite3_bind_int(race, 5, 1 + static_cast<int>(p % 99));
      sqlite3_bind_int(race, 6, 1 + static_cast<int>(stored % 2));
      if (sqlite3_step(race) != SQLITE_DONE) return 1;
      sqlite3_reset(race);
      const auto raceId = sqlite3_last_insert_rowid(db);
      const auto& data = recordings[static_cast<std::size_t>(stored) % recordings.size()];
      sqlite3_bind_int64(recording, 1, raceId);
      sqlite3_bind_blob(recording, 2, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
      if (sqlite3_step(recording) != SQLITE_DONE) return 1;
      sqlite3_reset(recording);
      if (stored == races / 2) sampleRace = raceId;
      sqlite3_bind_int64(lap, 1, id);
      sqlite3_bind_int(lap, 2, track);
      sqlite3_bind_int(lap, 3, hundredths);  // a tenth of the race, in milliseconds
      sqlite3_bind_int64(lap, 4, stored);
      if (sqlite3_step(lap) != SQLITE_DONE) return 1;
      sqlite3_reset(lap);
    }
  }
  sqlite3_finalize(user);
  sqlite3_finalize(race);
  sqlite3_finalize(recording);
  sqlite3_finalize(lap);
  // The rows went in past the store, which places anchors as uploads widen their gaps.
  if (!exec(db, dh::server::kPlaceTrackAnchors) || !exec(db, dh::server::kPlaceNameSpans) ||
      !exec(db, "COMMIT"))
    return 1;
  exec(db, "PRAGMA journal_mode=WAL");  // as the server keeps it
  sqlite3_close(db);
  std::ofstream(path + ".recording", std::ios::binary)
      << recordings[static_cast<std::size_t>(races / 2) % recordings.size()];
  std::printf("%ld\n", sampleRace);
  return 0;
}

/*
 * Reads single races for the site from SQLite, each call on a connection borrowed from the pool
 * for its duration. Both methods take one step of a prepared statement and sort the outcome into a
 * row, no row or a failure.
 */
#include "server/site/sqlite_site_store.hpp"

#include "server/store/race_summary_row.hpp"

namespace dh::server {
namespace {

constexpr const char* kRace =
    "SELECT r.id, r.track, r.laps, r.timer_cs, r.car, r.car_type, r.car_number, r.start_side, u.name "
    "FROM races r JOIN users u ON u.id = r.user_id WHERE r.id = ?1";
constexpr const char* kRaceOf =
    "SELECT r.id FROM users u JOIN races r ON r.user_id = u.id WHERE u.name_key = ?1 AND r.track = ?2";

}  // namespace

std::optional<std::optional<RaceSummary>> SqliteSiteStore::race(RaceId id) {
  SqlitePool::Lease db(pool_);
  // Declared after the lease, so the statement is destroyed before its connection goes back to the
  // pool.
  auto select = db->prepare(kRace);
  const int rc = select.bind(1, id).step();
  // No row is a good answer, an empty optional inside a filled one; any other code but a row is a
  // storage failure.
  if (rc == SQLITE_DONE) return std::optional<RaceSummary>();
  if (rc != SQLITE_ROW) return std::nullopt;
  return std::optional<RaceSummary>(raceSummaryFromRow([&](int column) { return select.integer(column); },
                                                       [&](int column) { return select.text(column); }));
}

std::optional<std::optional<RaceId>> SqliteSiteStore::raceOf(std::string_view nameKey, int track) {
  SqlitePool::Lease db(pool_);
  auto select = db->prepare(kRaceOf);
  const int rc = select.bind(1, nameKey).bind(2, track).step();
  if (rc == SQLITE_DONE) return std::optional<RaceId>();
  if (rc != SQLITE_ROW) return std::nullopt;
  // Result columns count from 0, while the bound parameters above count from 1.
  return std::optional<RaceId>(select.integer(0));
}

}  // namespace dh::server

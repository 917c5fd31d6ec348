/*
 * Answers two lookups for the site, each on a connection borrowed for the one query. Both keep
 * three outcomes apart: an outer nullopt for a failed read, an empty inner optional for no
 * matching row, and a value.
 */
#include "server/store/sqlite/sqlite_site_store.hpp"

#include "server/site/site_sql.hpp"
#include "server/store/race_summary_row.hpp"

namespace dh::server {

using namespace site_sql;

std::optional<std::optional<RaceSummary>> SqliteSiteStore::race(RaceId id) {
  SqlitePool::Lease db(pool_);
  auto select = db->prepare(kRace);
  const int rc = select.bind(1, id).step();
  // Written out with its type, because a bare nullopt here would read as a failed query.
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
  return std::optional<RaceId>(select.integer(0));
}

}  // namespace dh::server

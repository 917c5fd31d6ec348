/*
 * Answers two lookups, each with one statement on a leased connection, and keeps failure apart
 * from absence: an empty outer optional means the query failed, an empty inner one that no row
 * matched.
 */
#include "server/store/postgres/postgres_site_store.hpp"

#include "server/site/site_sql.hpp"
#include "server/store/postgres/postgres_text.hpp"
#include "server/store/race_summary_row.hpp"

namespace dh::server {
namespace {

constexpr PostgresText kRace{site_sql::kRace};
constexpr PostgresText kRaceOf{site_sql::kRaceOf};

}  // namespace

std::optional<std::optional<RaceSummary>> PostgresSiteStore::race(RaceId id) {
  PgPool::Lease db(*pool_);
  const auto row = db->run(kRace, PgParams().add(id));
  if (!row.ok()) return std::nullopt;
  // The inner type is spelled out because a bare nullopt here would report a failure.
  if (row.rows() == 0) return std::optional<RaceSummary>();
  // Both readers are fixed to row 0; only the column varies.
  return std::optional<RaceSummary>(raceSummaryFromRow([&](int column) { return row.integer(0, column); },
                                                       [&](int column) { return row.text(0, column); }));
}

std::optional<std::optional<RaceId>> PostgresSiteStore::raceOf(std::string_view nameKey, int track) {
  PgPool::Lease db(*pool_);
  const auto row = db->run(kRaceOf, PgParams().add(nameKey).add(track));
  if (!row.ok()) return std::nullopt;
  if (row.rows() == 0) return std::optional<RaceId>();
  return std::optional<RaceId>(row.integer(0, 0));
}

}  // namespace dh::server

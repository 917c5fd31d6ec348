#include "server/store/postgres/postgres_site_store.hpp"

#include "server/store/race_summary_row.hpp"

namespace dh::server {
namespace {

constexpr const char* kRace =
    "SELECT r.id, r.track, r.laps, r.timer_cs, r.car, r.car_type, r.car_number, r.start_side, u.name "
    "FROM races r JOIN users u ON u.id = r.user_id WHERE r.id = $1";
constexpr const char* kRaceOf =
    "SELECT r.id FROM users u JOIN races r ON r.user_id = u.id WHERE u.name_key = $1 AND r.track = $2";

}  // namespace

std::optional<std::optional<RaceSummary>> PostgresSiteStore::race(RaceId id) {
  PgPool::Lease db(*pool_);
  const auto row = db->run(kRace, PgParams().add(id));
  if (!row.ok()) return std::nullopt;
  if (row.rows() == 0) return std::optional<RaceSummary>();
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

#include "server/store/postgres/postgres_site_store.hpp"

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
  RaceSummary race;
  race.id = row.integer(0, 0);
  race.track = static_cast<int>(row.integer(0, 1));
  race.laps = static_cast<int>(row.integer(0, 2));
  race.timerHundredths = row.integer(0, 3);
  race.car = static_cast<int>(row.integer(0, 4));
  race.carType = static_cast<int>(row.integer(0, 5));
  race.carNumber = static_cast<int>(row.integer(0, 6));
  race.startSide = static_cast<int>(row.integer(0, 7));
  race.userName = row.text(0, 8);
  return std::optional<RaceSummary>(std::move(race));
}

std::optional<std::optional<RaceId>> PostgresSiteStore::raceOf(std::string_view nameKey, int track) {
  PgPool::Lease db(*pool_);
  const auto row = db->run(kRaceOf, PgParams().add(nameKey).add(track));
  if (!row.ok()) return std::nullopt;
  if (row.rows() == 0) return std::optional<RaceId>();
  return std::optional<RaceId>(row.integer(0, 0));
}

}  // namespace dh::server

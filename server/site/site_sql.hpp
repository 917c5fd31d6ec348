#pragma once
// The web site's statements, the same for the SQLite and the PostgreSQL store (the latter
// reads them through PostgresText).
namespace dh::server::site_sql {

// the columns of a race summary (race_summary_row.hpp)
inline constexpr char kRace[] =
    "SELECT r.id, r.track, r.laps, r.timer_cs, r.car, r.car_type, r.car_number, r.start_side, u.name, "
    "r.driven "
    "FROM races r JOIN users u ON u.id = r.user_id WHERE r.id = ?1";
inline constexpr char kRaceOf[] =
    "SELECT r.id FROM users u JOIN races r ON r.user_id = u.id WHERE u.name_key = ?1 AND r.track = ?2";

}  // namespace dh::server::site_sql

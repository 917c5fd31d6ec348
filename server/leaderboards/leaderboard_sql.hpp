#pragma once
// The leaderboards' statements, the same for the SQLite and the PostgreSQL store (the latter
// reads them through PostgresText).
namespace dh::server::leaderboard_sql {

inline constexpr char kUserKnown[] = "SELECT 1 FROM users WHERE id = ?1";
inline constexpr char kUpsertLap[] =
    "INSERT INTO best_laps(user_id, track, lap_ms, set_seq) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(user_id, track) DO UPDATE SET lap_ms = excluded.lap_ms, set_seq = excluded.set_seq "
    "WHERE excluded.lap_ms < best_laps.lap_ms";
inline constexpr char kOwnLap[] = "SELECT lap_ms, set_seq FROM best_laps WHERE user_id = ?1 AND track = ?2";
// Rows ahead of a lap: a range of the board's index, so no table row is read.
inline constexpr char kAhead[] =
    "SELECT COUNT(*) FROM best_laps WHERE track = ?1 AND (lap_ms, set_seq, user_id) < (?2, ?3, ?4)";
inline constexpr char kTotal[] = "SELECT players FROM board_counts WHERE track = ?1";
inline constexpr char kBoardPage[] =
    "SELECT b.lap_ms, u.name FROM (SELECT user_id, lap_ms, set_seq FROM best_laps WHERE track = ?1 "
    "ORDER BY lap_ms, set_seq, user_id LIMIT ?2 OFFSET ?3) AS b JOIN users u ON u.id = b.user_id "
    "ORDER BY b.lap_ms, b.set_seq, b.user_id";
inline constexpr char kNamed[] = "SELECT id FROM users WHERE name_key = ?1";
inline constexpr char kLapsOfUser[] = "SELECT track FROM best_laps WHERE user_id = ?1 ORDER BY track";

}  // namespace dh::server::leaderboard_sql

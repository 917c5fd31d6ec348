/*
 * Keeps and ranks each player's best lap per track through a pool of SQLite connections. The
 * public calls each lease one connection and hand it to standingOn and totalOn, so in submitLap
 * those helpers read inside the open transaction. A missing row is an ordinary answer, while a
 * failed query comes back as nullopt, or from submitLap as a result whose outcome keeps its
 * default.
 */
#include "server/store/sqlite/sqlite_leaderboard_store.hpp"

#include "server/leaderboards/leaderboard_sql.hpp"
#include "server/store/wall_clock.hpp"

namespace dh::server {

using namespace leaderboard_sql;

SqliteLeaderboardStore::SqliteLeaderboardStore(const std::string& path, int connections)
    : pool_(path, connections) {}

std::optional<long> SqliteLeaderboardStore::totalOn(SqliteConnection& db, int track) {
  auto total = db.prepare(kTotal);
  const int rc = total.bind(1, track).step();
  if (rc == SQLITE_ROW) return static_cast<long>(total.integer(0));
  // No row for the track means an empty board, not a failure.
  if (rc == SQLITE_DONE) return 0;
  return std::nullopt;
}

// A player without a lap on the track gets a default Standing; nullopt means only that a query
// failed.
std::optional<Standing> SqliteLeaderboardStore::standingOn(SqliteConnection& db, int track, UserId user) {
  Standing standing;
  std::int64_t seq = 0;
  {
    auto own = db.prepare(kOwnLap);
    const int rc = own.bind(1, user).bind(2, track).step();
    if (rc == SQLITE_DONE) return standing;
    if (rc != SQLITE_ROW) return std::nullopt;
    standing.lapMs = own.integer(0);
    seq = own.integer(1);
  }
  auto ahead = db.prepare(kAhead);
  if (ahead.bind(1, track).bind(2, standing.lapMs).bind(3, seq).bind(4, user).step() != SQLITE_ROW)
    return std::nullopt;
  // The count is of laps ahead, so 0 ahead is rank 1 and 4 ahead is rank 5.
  standing.rank = static_cast<long>(ahead.integer(0)) + 1;
  return standing;
}

// The player check, the upsert and both reads share one write transaction, so the standing and
// total describe the same board, this lap included.
LapSubmit SqliteLeaderboardStore::submitLap(UserId user, int track, std::int64_t lapMs) {
  LapSubmit result;
  SqlitePool::Lease db(pool_);
  WriteTransaction transaction(*db);
  if (!transaction.open()) return result;
  {
    auto known = db->prepare(kUserKnown);
    const int rc = known.bind(1, user).step();
    if (rc == SQLITE_DONE) result.outcome = LapSubmit::Outcome::UnknownUser;
    if (rc != SQLITE_ROW) return result;
  }
  {
    auto upsert = db->prepare(kUpsertLap);
    if (upsert.bind(1, user).bind(2, track).bind(3, lapMs).bind(4, nowMicroseconds()).step() != SQLITE_DONE)
      return result;
  }
  // SQLite leaves rows written by triggers out of this count, so 0 means the upsert itself changed
  // nothing. Read it before any other write on this connection.
  const bool improved = db->changes() > 0;
  const auto standing = standingOn(*db, track, user);
  const auto total = totalOn(*db, track);
  if (!standing || !total || !transaction.commit()) return result;
  // Set only after the commit, so no caller hears of a lap that was not stored.
  result.outcome = improved ? LapSubmit::Outcome::Improved : LapSubmit::Outcome::NotBetter;
  result.standing = *standing;
  result.total = *total;
  return result;
}

std::optional<BoardPage> SqliteLeaderboardStore::board(int track, long offset, int count) {
  SqlitePool::Lease db(pool_);
  BoardPage page;
  const auto total = totalOn(*db, track);
  if (!total) return std::nullopt;
  page.total = *total;
  auto select = db->prepare(kBoardPage);
  select.bind(1, track).bind(2, count).bind(3, offset);
  int rc;
  // Ranks come from position: with offset 20 the first row gets 20 + 0 + 1 = 21, the next 22.
  while ((rc = select.step()) == SQLITE_ROW)
    page.rows.push_back(
        {offset + static_cast<long>(page.rows.size()) + 1, select.integer(0), select.text(1)});
  if (rc != SQLITE_DONE) return std::nullopt;
  return page;
}

std::optional<Standing> SqliteLeaderboardStore::standing(int track, UserId user) {
  SqlitePool::Lease db(pool_);
  return standingOn(*db, track, user);
}

std::optional<std::vector<PlayerLap>> SqliteLeaderboardStore::lapsOfName(std::string_view nameKey) {
  SqlitePool::Lease db(pool_);
  std::vector<PlayerLap> laps;
  UserId user = 0;
  {
    auto named = db->prepare(kNamed);
    const int rc = named.bind(1, nameKey).step();
    // An unknown name gives an empty list.
    if (rc == SQLITE_DONE) return laps;
    if (rc != SQLITE_ROW) return std::nullopt;
    user = named.integer(0);
  }
  // Tracks are collected first, so this query is finished and reset before standingOn runs its
  // own.
  std::vector<int> tracks;
  {
    auto select = db->prepare(kLapsOfUser);
    select.bind(1, user);
    int rc;
    while ((rc = select.step()) == SQLITE_ROW) tracks.push_back(static_cast<int>(select.integer(0)));
    if (rc != SQLITE_DONE) return std::nullopt;
  }
  for (int track : tracks) {
    const auto standing = standingOn(*db, track, user);
    if (!standing) return std::nullopt;
    laps.push_back({track, *standing});
  }
  return laps;
}

}  // namespace dh::server

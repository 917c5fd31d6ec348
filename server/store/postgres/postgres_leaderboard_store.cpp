/*
 * Keeps the best laps and works out ranks in PostgreSQL. Each public method borrows one connection
 * and passes it to the helpers, so all its statements run on the same session. Only submitLap
 * writes, inside a transaction that also reads back the new standing and total.
 */
#include "server/store/postgres/postgres_leaderboard_store.hpp"

#include "server/leaderboards/leaderboard_sql.hpp"
#include "server/store/postgres/postgres_text.hpp"
#include "server/store/wall_clock.hpp"

namespace dh::server {
namespace {

// These constants keep one address for the whole run, which is how PgConnection finds a statement
// it has already prepared.
constexpr PostgresText kUserKnown{leaderboard_sql::kUserKnown};
constexpr PostgresText kUpsertLap{leaderboard_sql::kUpsertLap};
constexpr PostgresText kOwnLap{leaderboard_sql::kOwnLap};
constexpr PostgresText kAhead{leaderboard_sql::kAhead};
constexpr PostgresText kTotal{leaderboard_sql::kTotal};
constexpr PostgresText kBoardPage{leaderboard_sql::kBoardPage};
constexpr PostgresText kNamed{leaderboard_sql::kNamed};
constexpr PostgresText kLapsOfUser{leaderboard_sql::kLapsOfUser};

std::optional<long> totalOn(PgConnection& db, int track) {
  const auto total = db.run(kTotal, PgParams().add(track));
  if (!total.ok()) return std::nullopt;
  return total.rows() > 0 ? static_cast<long>(total.integer(0, 0)) : 0;
}

// A player without a lap gets a default Standing, while nullopt means that a query failed. The
// rank is the number of laps ahead plus one: none ahead gives 1, four ahead give 5.
std::optional<Standing> standingOn(PgConnection& db, int track, UserId user) {
  Standing standing;
  const auto own = db.run(kOwnLap, PgParams().add(user).add(track));
  if (!own.ok()) return std::nullopt;
  if (own.rows() == 0) return standing;
  standing.lapMs = own.integer(0, 0);
  const auto ahead =
      db.run(kAhead, PgParams().add(track).add(standing.lapMs).add(own.integer(0, 1)).add(user));
  if (!ahead.ok() || ahead.rows() != 1) return std::nullopt;
  standing.rank = static_cast<long>(ahead.integer(0, 0)) + 1;
  return standing;
}

}  // namespace

// Until the end, result keeps its default outcome, which is what a storage failure returns.
LapSubmit PostgresLeaderboardStore::submitLap(UserId user, int track, std::int64_t lapMs) {
  LapSubmit result;
  PgPool::Lease db(*pool_);
  // Declared after the lease, so on an early return the rollback runs before the connection goes
  // back to the pool.
  PgTransaction transaction(*db);
  if (!transaction.open()) return result;
  const auto known = db->run(kUserKnown, PgParams().add(user));
  if (!known.ok()) return result;
  if (known.rows() == 0) {
    result.outcome = LapSubmit::Outcome::UnknownUser;
    return result;
  }
  const auto upserted =
      db->run(kUpsertLap, PgParams().add(user).add(track).add(lapMs).add(nowMicroseconds()));
  if (!upserted.ok()) return result;
  // No row touched means that the stored lap stayed as it was.
  const bool improved = upserted.affected() > 0;
  const auto standing = standingOn(*db, track, user);
  const auto total = totalOn(*db, track);
  // The commit comes last in the test, so it is tried only when both reads worked, and success is
  // reported only once it is done.
  if (!standing || !total || !transaction.commit()) return result;
  result.outcome = improved ? LapSubmit::Outcome::Improved : LapSubmit::Outcome::NotBetter;
  result.standing = *standing;
  result.total = *total;
  return result;
}

std::optional<BoardPage> PostgresLeaderboardStore::board(int track, long offset, int count) {
  PgPool::Lease db(*pool_);
  const auto total = totalOn(*db, track);
  // The statement takes the count before the offset, the reverse of this method's own parameters.
  const auto rows = db->run(kBoardPage, PgParams().add(track).add(count).add(offset));
  if (!total || !rows.ok()) return std::nullopt;
  BoardPage page;
  page.total = *total;
  for (int i = 0; i < rows.rows(); ++i)
    page.rows.push_back({offset + i + 1, rows.integer(i, 0), rows.text(i, 1)});
  return page;
}

std::optional<Standing> PostgresLeaderboardStore::standing(int track, UserId user) {
  PgPool::Lease db(*pool_);
  return standingOn(*db, track, user);
}

// An unknown name gives an empty list; nullopt means a failure, and one failed track drops the
// whole list.
std::optional<std::vector<PlayerLap>> PostgresLeaderboardStore::lapsOfName(std::string_view nameKey) {
  PgPool::Lease db(*pool_);
  std::vector<PlayerLap> laps;
  const auto named = db->run(kNamed, PgParams().add(nameKey));
  if (!named.ok()) return std::nullopt;
  if (named.rows() == 0) return laps;
  const UserId user = named.integer(0, 0);
  const auto tracks = db->run(kLapsOfUser, PgParams().add(user));
  if (!tracks.ok()) return std::nullopt;
  for (int i = 0; i < tracks.rows(); ++i) {
    const int track = static_cast<int>(tracks.integer(i, 0));
    // Uses the connection already held. Calling standing() here would borrow a second one while
    // keeping the first, and could wait for ever when all are out.
    const auto standing = standingOn(*db, track, user);
    if (!standing) return std::nullopt;
    laps.push_back({track, *standing});
  }
  return laps;
}

}  // namespace dh::server

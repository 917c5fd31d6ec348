#pragma once
// The leaderboards in the service's SQLite file, beside its players and races.
#include "server/leaderboards/leaderboard_store.hpp"
#include "server/store/sqlite/sqlite_pool.hpp"

namespace dh::server {

class SqliteLeaderboardStore final : public LeaderboardStore {
 public:
  // Opens the file of the race store, which made the board tables (sqlite_migrations.hpp).
  // Check ok().
  SqliteLeaderboardStore(const std::string& path, int connections);

  bool ok() const { return pool_.ok(); }
  const std::string& error() const { return pool_.error(); }

  LapSubmit submitLap(UserId user, int track, std::int64_t lapMs) override;
  std::optional<BoardPage> board(int track, long offset, int count) override;
  std::optional<Standing> standing(int track, UserId user) override;
  std::optional<std::vector<PlayerLap>> lapsOfName(std::string_view nameKey) override;

 private:
  std::optional<Standing> standingOn(SqliteConnection& db, int track, UserId user);
  std::optional<long> totalOn(SqliteConnection& db, int track);

  SqlitePool pool_;
};

}  // namespace dh::server

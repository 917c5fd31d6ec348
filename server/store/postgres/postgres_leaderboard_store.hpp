#pragma once
// The leaderboards on the PostgreSQL database, beside its players and races, on the same
// connections as the race store. Only the store factory knows this class.
#include <memory>

#include "server/leaderboards/leaderboard_store.hpp"
#include "server/store/postgres/pg_pool.hpp"

namespace dh::server {

class PostgresLeaderboardStore final : public LeaderboardStore {
 public:
  // The tables come with the race store's schema (postgres_migrations.hpp).
  explicit PostgresLeaderboardStore(std::shared_ptr<PgPool> pool) : pool_(std::move(pool)) {}

  LapSubmit submitLap(UserId user, int track, std::int64_t lapMs) override;
  std::optional<BoardPage> board(int track, long offset, int count) override;
  std::optional<Standing> standing(int track, UserId user) override;
  std::optional<std::vector<PlayerLap>> lapsOfName(std::string_view nameKey) override;

 private:
  std::shared_ptr<PgPool> pool_;
};

}  // namespace dh::server

#include "server/store/store_factory.hpp"

#include "server/store/cached_lists_store.hpp"
#include "server/store/postgres/postgres_leaderboard_store.hpp"
#include "server/store/postgres/postgres_site_store.hpp"
#include "server/store/postgres/postgres_store.hpp"
#include "server/store/sqlite/sqlite_leaderboard_store.hpp"
#include "server/store/sqlite/sqlite_site_store.hpp"
#include "server/store/sqlite/sqlite_store.hpp"

namespace dh::server {

bool isPostgresAddress(std::string_view database) {
  return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

std::optional<Stores> openStores(const std::string& database, int connections, std::string& error,
                                 ReplyHead head) {
  Stores stores;
  if (isPostgresAddress(database)) {
    auto pool = std::make_shared<PgPool>(database, connections);
    auto races = std::make_unique<PostgresStore>(pool, database, connections, head);
    if (!races->ok()) {
      error = races->error();
      return std::nullopt;
    }
    auto* marked = races.get();
    stores.races =
        std::make_unique<CachedListsStore>(std::move(races), [marked] { return marked->changeMark(); });
    stores.boards = std::make_unique<PostgresLeaderboardStore>(pool);
    stores.site = std::make_unique<PostgresSiteStore>(pool);
    return stores;
  }
  auto races = std::make_unique<SqliteStore>(database, connections, head);
  if (!races->ok()) {
    error = races->error();
    return std::nullopt;
  }
  auto boards = std::make_unique<SqliteLeaderboardStore>(database, connections);
  if (!boards->ok()) {
    error = boards->error();
    return std::nullopt;
  }
  auto site = std::make_unique<SqliteSiteStore>(database, connections);
  if (!site->ok()) {
    error = site->error();
    return std::nullopt;
  }
  auto* marked = races.get();
  stores.races =
      std::make_unique<CachedListsStore>(std::move(races), [marked] { return marked->changeMark(); });
  stores.boards = std::move(boards);
  stores.site = std::move(site);
  return stores;
}

std::string describeDatabase(const std::string& database) {
  if (!isPostgresAddress(database)) return database;
  // postgresql://user:password@host/... -> postgresql://user@host/...
  const auto scheme = database.find("://") + 3;
  const auto at = database.find('@', scheme);
  const auto colon = database.find(':', scheme);
  if (at == std::string::npos || colon == std::string::npos || colon > at) return database;
  return database.substr(0, colon) + database.substr(at);
}

}  // namespace dh::server

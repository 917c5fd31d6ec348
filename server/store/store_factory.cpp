#include "server/store/store_factory.hpp"

#include "server/store/postgres/postgres_store.hpp"
#include "server/store/sqlite_store.hpp"

namespace dh::server {

bool isPostgresAddress(std::string_view database) {
  return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

std::unique_ptr<RaceStore> openRaceStore(const std::string& database, int connections, std::string& error) {
  auto open = [&](auto store) -> std::unique_ptr<RaceStore> {
    if (store->ok()) return store;
    error = store->error();
    return nullptr;
  };
  if (isPostgresAddress(database)) return open(std::make_unique<PostgresStore>(database, connections));
  return open(std::make_unique<SqliteStore>(database, connections));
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

/*
 * Opens the connections one by one and stops at the first failure with error_ set, so ok() must be
 * checked before taking a Lease; a count below 1 still opens one.
 */
#include "server/store/sqlite/sqlite_pool.hpp"

#include <algorithm>

namespace dh::server {

SqlitePool::SqlitePool(const std::string& path, int connections, const char* schema) {
  for (int i = 0; i < std::max(1, connections); ++i) {
    auto connection = std::make_unique<SqliteConnection>(path);
    if (!connection->ok()) {
      error_ = "cannot open " + path + ": " + connection->error();
      return;
    }
    if (i == 0 && schema && !connection->exec(schema)) {
      error_ = "cannot create the tables: " + connection->lastError();
      return;
    }
    connections_.add(std::move(connection));
  }
}

}  // namespace dh::server

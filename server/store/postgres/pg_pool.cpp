#include "server/store/postgres/pg_pool.hpp"

#include <algorithm>

namespace dh::server {

PgPool::PgPool(const std::string& address, int connections) {
  for (int i = 0; i < std::max(1, connections); ++i) {
    auto connection = std::make_unique<PgConnection>(address);
    if (!connection->ok()) {
      error_ = "cannot connect to PostgreSQL: " + connection->error();
      return;
    }
    connections_.add(std::move(connection));
  }
}

}  // namespace dh::server

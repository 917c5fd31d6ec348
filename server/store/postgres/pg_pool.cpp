#include "server/store/postgres/pg_pool.hpp"

#include <algorithm>
#include <memory>

namespace dh::server {

PgPool::PgPool(const std::string& address, int connections, const char* settings) {
  // One connection now, to know the server answers; the others when the load wants them.
  auto first = std::make_unique<PgConnection>(address, settings);
  if (!first->ok()) {
    error_ = "cannot connect to PostgreSQL: " + first->error();
    return;
  }
  connections_.add(std::move(first));
  connections_.growUpTo(std::max(1, connections),
                        [address, settings] { return std::make_unique<PgConnection>(address, settings); });
}

}  // namespace dh::server

#pragma once
// The connections to one PostgreSQL database, shared by the race store and the leaderboards.
#include <memory>
#include <string>

#include "server/store/connection_pool.hpp"
#include "server/store/postgres/pg_connection.hpp"

namespace dh::server {

class PgPool {
 public:
  // Opens one connection now and up to `connections` as they are needed, each with the fixed
  // session `settings` when given (pg_connection.hpp). Check ok().
  PgPool(const std::string& address, int connections, const char* settings = nullptr);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // A connection borrowed for one operation; given back usable (reconnected after the server
  // went away) whenever that is possible.
  class Lease : public ConnectionPool<PgConnection>::Lease {
   public:
    explicit Lease(PgPool& pool) : ConnectionPool<PgConnection>::Lease(pool.connections_) {}
    ~Lease() { (*this)->recover(); }
  };

 private:
  std::string error_;
  ConnectionPool<PgConnection> connections_;
};

}  // namespace dh::server

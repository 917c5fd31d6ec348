#pragma once
// A fixed set of connections to one SQLite file, lent out one operation at a time, so that
// several threads read at once (WAL) while SQLite's own lock keeps one writer.
#include <string>

#include "server/store/connection_pool.hpp"
#include "server/store/sqlite/sqlite_db.hpp"

namespace dh::server {

class SqlitePool {
 public:
  // Opens `connections` connections; the first runs `schema` (fixed text) when given.
  SqlitePool(const std::string& path, int connections, const char* schema = nullptr);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // A connection borrowed for one operation; waits while all are lent.
  class Lease : public ConnectionPool<SqliteConnection>::Lease {
   public:
    explicit Lease(SqlitePool& pool) : ConnectionPool<SqliteConnection>::Lease(pool.connections_) {}
  };

 private:
  std::string error_;
  ConnectionPool<SqliteConnection> connections_;
};

// Rolls back unless commit() succeeded.
class WriteTransaction {
 public:
  explicit WriteTransaction(SqliteConnection& db) : db_(db), open_(db.exec("BEGIN IMMEDIATE")) {}
  ~WriteTransaction() {
    if (open_) db_.exec("ROLLBACK");
  }
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;
  bool open() const { return open_; }
  bool commit() {
    if (!open_ || !db_.exec("COMMIT")) return false;
    open_ = false;
    return true;
  }

 private:
  SqliteConnection& db_;
  bool open_;
};

}  // namespace dh::server

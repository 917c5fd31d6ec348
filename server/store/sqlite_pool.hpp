#pragma once
// A fixed set of connections to one SQLite file, lent out one operation at a time, so that
// several threads read at once (WAL) while SQLite's own lock keeps one writer.
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/sqlite_db.hpp"

namespace dh::server {

class SqlitePool {
 public:
  // Opens `connections` connections; the first runs `schema` (fixed text) when given.
  SqlitePool(const std::string& path, int connections, const char* schema = nullptr);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // A connection borrowed for one operation; waits while all are lent.
  class Lease {
   public:
    explicit Lease(SqlitePool& pool);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    SqliteConnection& operator*() { return *connection_; }
    SqliteConnection* operator->() { return connection_.get(); }

   private:
    SqlitePool& pool_;
    std::unique_ptr<SqliteConnection> connection_;
  };

 private:
  std::string error_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<SqliteConnection>> idle_;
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

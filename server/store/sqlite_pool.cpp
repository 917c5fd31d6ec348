#include "server/store/sqlite_pool.hpp"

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
    idle_.push_back(std::move(connection));
  }
}

SqlitePool::Lease::Lease(SqlitePool& pool) : pool_(pool) {
  std::unique_lock lock(pool.mutex_);
  pool.available_.wait(lock, [&] { return !pool.idle_.empty(); });
  connection_ = std::move(pool.idle_.back());
  pool.idle_.pop_back();
}

SqlitePool::Lease::~Lease() {
  {
    std::lock_guard lock(pool_.mutex_);
    pool_.idle_.push_back(std::move(connection_));
  }
  pool_.available_.notify_one();
}

}  // namespace dh::server

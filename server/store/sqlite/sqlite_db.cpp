#include "server/store/sqlite/sqlite_db.hpp"

#include <chrono>
#include <thread>

namespace dh::server {

Statement::~Statement() {
  if (!stmt_) return;
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

Statement& Statement::bind(int index, std::int64_t value) {
  if (stmt_) sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  if (stmt_) sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
  if (stmt_) sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
  return *this;
}

int Statement::step() {
  return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE;
}

std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

std::string Statement::text(int column) const {
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
              : std::string();
}

std::string Statement::blob(int column) const {
  return std::string(blobView(column));
}

std::string_view Statement::blobView(int column) const {
  const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
  return data ? std::string_view(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
              : std::string_view();
}

SqliteConnection::SqliteConnection(const std::string& path) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    error_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return;
  }
  db_ = db;
  sqlite3_busy_timeout(db_, 10000);
  // WAL lets the readers go on while one upload commits; FULL makes every commit reach the
  // disk before the reply that says the race is stored.
  if (!enterWriteAheadLog() || !exec("PRAGMA synchronous=FULL") || !exec("PRAGMA foreign_keys=ON") ||
      // Reads of the recordings go straight from the mapped file; a larger page cache keeps
      // the list index in memory.
      !exec("PRAGMA mmap_size=1073741824") || !exec("PRAGMA cache_size=-16384")) {
    error_ = lastError();
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

bool SqliteConnection::enterWriteAheadLog() {
  // Switching a new file to WAL needs the file to itself for a moment, and SQLite answers BUSY
  // at once instead of calling the busy handler; a second service opening the same new file
  // at the same time waits here for its turn.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (true) {
    const int rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

SqliteConnection::~SqliteConnection() {
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  if (db_) sqlite3_close(db_);
}

bool SqliteConnection::exec(const char* sql) {
  return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Statement SqliteConnection::prepare(const char* sql) {
  if (!db_) return Statement(nullptr);
  auto found = cache_.find(sql);
  if (found != cache_.end()) return Statement(found->second);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
    return Statement(nullptr);
  cache_.emplace(sql, stmt);
  return Statement(stmt);
}

std::string SqliteConnection::lastError() const {
  return db_ ? sqlite3_errmsg(db_) : "no database";
}

}  // namespace dh::server

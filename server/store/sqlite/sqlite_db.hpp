#pragma once
// A thin owner of one SQLite connection and its prepared statements. Values only ever reach
// SQL through bind(); no statement text is built from outside input.
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace dh::server {

class SqliteConnection;

// A prepared statement borrowed from its connection's cache; reset and unbound when it goes.
class Statement {
 public:
  Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  bool valid() const { return stmt_ != nullptr; }
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, std::string_view text);
  Statement& bindBlob(int index, std::string_view bytes);

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step();
  std::int64_t integer(int column) const;
  std::string text(int column) const;
  std::string blob(int column) const;
  // The same, without a copy: valid until the next step or reset.
  std::string_view blobView(int column) const;

 private:
  sqlite3_stmt* stmt_;
};

class SqliteConnection {
 public:
  // Opens (creating when missing) with WAL, synchronous=FULL and a busy time-out. Check ok().
  explicit SqliteConnection(const std::string& path);
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;
  ~SqliteConnection();

  bool ok() const { return db_ != nullptr; }
  const std::string& error() const { return error_; }

  // Runs fixed statement text (schema, pragmas, transaction control).
  bool exec(const char* sql);
  // A cached prepared statement of fixed text; invalid when preparing failed.
  Statement prepare(const char* sql);
  std::string lastError() const;
  std::int64_t lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
  std::int64_t changes() const { return sqlite3_changes64(db_); }

 private:
  bool enterWriteAheadLog();

  sqlite3* db_ = nullptr;
  std::string error_;
  std::map<const char*, sqlite3_stmt*> cache_;  // keyed by the address of the fixed text
};

}  // namespace dh::server

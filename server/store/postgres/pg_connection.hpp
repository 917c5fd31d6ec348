#pragma once
// A thin owner of one libpq connection. Values reach SQL only as bound parameters of fixed
// statement texts, which are prepared once per connection and kept.
#include <libpq-fe.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dh::server {

class PgResult {
 public:
  explicit PgResult(PGresult* result = nullptr) : result_(result) {}
  PgResult(PgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
  PgResult& operator=(PgResult&& other) noexcept;
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;
  ~PgResult() { PQclear(result_); }

  // The statement ran (with or without rows).
  bool ok() const;
  int rows() const { return result_ ? PQntuples(result_) : 0; }
  bool isNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }
  std::int64_t integer(int row, int column) const;
  // The value as sent: text for text results, the raw bytes for binary ones.
  std::string text(int row, int column) const;
  // The same, without a copy: valid while this result lives.
  std::string_view view(int row, int column) const;
  // The rows a data-changing statement touched.
  long affected() const;
  // The five-character SQLSTATE of a failure ("23505": a unique index refused the row).
  std::string_view sqlState() const;
  bool uniqueViolation() const { return sqlState() == "23505"; }
  std::string message() const;
  // The one-line message alone, without the detail that may quote values.
  std::string primaryMessage() const;

 private:
  PGresult* result_;
};

// Parameters of one statement; numbers and text go as text, recordings as binary.
class PgParams {
 public:
  PgParams& add(std::int64_t value);
  PgParams& add(std::string_view text);
  PgParams& addBytes(std::string_view bytes);

  int count() const { return static_cast<int>(values_.size()); }
  const char* const* values() const { return values_.data(); }
  const int* lengths() const { return lengths_.data(); }
  const int* formats() const { return formats_.data(); }

 private:
  std::deque<std::string> owned_;  // a deque keeps the addresses of earlier values
  std::vector<const char*> values_;
  std::vector<int> lengths_;
  std::vector<int> formats_;
};

class PgConnection {
 public:
  // Connects with a libpq connection string or postgresql:// address. Check ok(). `settings`:
  // fixed SET statements of the session beside the usual ones (again after a reconnection).
  explicit PgConnection(const std::string& address, const char* settings = nullptr);
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;
  ~PgConnection();

  bool ok() const { return connection_ != nullptr && PQstatus(connection_) == CONNECTION_OK; }
  std::string error() const;

  // Fixed statement text without parameters (schema, transaction control); may hold several.
  PgResult exec(const char* sql);
  // A fixed statement text with parameters, prepared on first use. `binaryResult` returns the
  // columns as raw bytes (for a recording).
  PgResult run(const char* sql, const PgParams& params = {}, bool binaryResult = false);
  // After a failure: reconnects when the server went away (a restart, a dropped connection),
  // so the next operation can succeed. True when the connection is usable.
  bool recover();

 private:
  bool applySettings();

  PGconn* connection_ = nullptr;
  const char* settings_;
  std::map<const char*, std::string> prepared_;  // statement text address -> prepared name
};

// Rolls back unless commit() succeeded.
class PgTransaction {
 public:
  explicit PgTransaction(PgConnection& db) : db_(db), open_(db.exec("BEGIN").ok()) {}
  ~PgTransaction() {
    if (open_) db_.exec("ROLLBACK");
  }
  PgTransaction(const PgTransaction&) = delete;
  PgTransaction& operator=(const PgTransaction&) = delete;
  bool open() const { return open_; }
  bool commit() {
    if (!open_) return false;
    open_ = false;
    return db_.exec("COMMIT").ok();
  }

 private:
  PgConnection& db_;
  bool open_;
};

}  // namespace dh::server

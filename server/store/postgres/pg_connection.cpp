/*
 * Sends SQL through libpq and wraps each reply in an owned result that callers test with ok()
 * before reading. The connection applies its session settings when it opens; run() then prepares a
 * statement text on first use and sends it with the values PgParams collected. A failed statement
 * comes back as a result and passes through logged() on the way. When the connection was lost,
 * recover() opens a new session, which starts without settings or prepared statements.
 */
#include "server/store/postgres/pg_connection.hpp"

#include <charconv>

#include "log/log.hpp"

namespace dh::server {
namespace {

// The service's replies never depend on the server's settings: text in UTF-8, and no
// statement waits for ever on a lock.
constexpr const char* kSessionSettings =
    "SET client_encoding = 'UTF8'; SET lock_timeout = '10s'; SET statement_timeout = '30s'; "
    "SET client_min_messages = 'warning'";

}  // namespace

PgResult& PgResult::operator=(PgResult&& other) noexcept {
  // Without this test, assigning a result to itself would free the reply and leave null.
  if (this != &other) {
    PQclear(result_);
    result_ = other.result_;
    other.result_ = nullptr;
  }
  return *this;
}

bool PgResult::ok() const {
  if (!result_) return false;
  const auto status = PQresultStatus(result_);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

std::int64_t PgResult::integer(int row, int column) const {
  const char* text = PQgetvalue(result_, row, column);
  // SQL NULL arrives as empty text, which from_chars cannot parse, so it reads as 0; ask isNull()
  // where the difference matters.
  std::int64_t value = 0;
  std::from_chars(text, text + PQgetlength(result_, row, column), value);
  return value;
}

std::string PgResult::text(int row, int column) const {
  return std::string(view(row, column));
}

std::string_view PgResult::view(int row, int column) const {
  return {PQgetvalue(result_, row, column), static_cast<std::size_t>(PQgetlength(result_, row, column))};
}

long PgResult::affected() const {
  // PQcmdTuples gives empty text for a command without a row count, which then reads as 0.
  const char* text = result_ ? PQcmdTuples(result_) : "";
  long value = 0;
  std::from_chars(text, text + std::char_traits<char>::length(text), value);
  return value;
}

std::string_view PgResult::sqlState() const {
  const char* state = result_ ? PQresultErrorField(result_, PG_DIAG_SQLSTATE) : nullptr;
  return state ? std::string_view(state) : std::string_view();
}

std::string PgResult::primaryMessage() const {
  const char* text = result_ ? PQresultErrorField(result_, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  return text ? text : "no reply from the server";
}

std::string PgResult::message() const {
  return result_ ? PQresultErrorMessage(result_) : "no result";
}

PgParams& PgParams::add(std::int64_t value) {
  return add(std::to_string(value));
}

PgParams& PgParams::add(std::string_view text) {
  // libpq reads a text parameter up to its terminating zero, so it gets a copy that has one.
  values_.push_back(owned_.emplace_back(text).c_str());
  lengths_.push_back(static_cast<int>(text.size()));
  formats_.push_back(0);
  return *this;
}

PgParams& PgParams::addBytes(std::string_view bytes) {
  // Only the pointer is kept, so the caller's bytes must stay alive until run() returns; add()
  // copies its text instead.
  values_.push_back(bytes.data());
  lengths_.push_back(static_cast<int>(bytes.size()));
  formats_.push_back(1);
  return *this;
}

PgConnection::PgConnection(const std::string& address, const char* settings)
    : connection_(PQconnectdb(address.c_str())), settings_(settings) {
  if (ok()) applySettings();
}

bool PgConnection::applySettings() {
  // The caller's settings go second, so they can override the usual ones.
  return exec(kSessionSettings).ok() && (!settings_ || exec(settings_).ok());
}

PgConnection::~PgConnection() {
  PQfinish(connection_);
}

std::string PgConnection::error() const {
  if (!connection_) return "out of memory";
  std::string message = PQerrorMessage(connection_);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message;
}

// A failure the service does not expect is logged with PostgreSQL's one-line message (never
// its detail, which may quote the values); a refusal by a unique index is an answer, not a fault.
PgResult logged(PgResult result, PGconn* connection) {
  if (!result.ok() && !result.uniqueViolation())
    dh::log::warn("store", "PostgreSQL: ", result.sqlState(), " ", result.primaryMessage(),
                  PQstatus(connection) == CONNECTION_OK ? "" : " (connection lost)");
  return result;
}

PgResult PgConnection::exec(const char* sql) {
  // PQexec stops at the first statement that fails and returns the last result, so ok() answers
  // for the whole text.
  return logged(PgResult(connection_ ? PQexec(connection_, sql) : nullptr), connection_);
}

PgResult PgConnection::run(const char* sql, const PgParams& params, bool binaryResult) {
  if (!connection_) return PgResult();
  // The key is the text's address, not its characters, so `sql` must be a constant that stays in
  // place; a reused buffer would find another statement.
  auto found = prepared_.find(sql);
  if (found == prepared_.end()) {
    // Names count up from s0; a failed prepare adds no entry, so the next attempt takes the same
    // number.
    std::string name = "s" + std::to_string(prepared_.size());
    PgResult made(PQprepare(connection_, name.c_str(), sql, 0, nullptr));
    if (!made.ok()) return logged(std::move(made), connection_);
    found = prepared_.emplace(sql, std::move(name)).first;
  }
  return logged(PgResult(PQexecPrepared(connection_, found->second.c_str(), params.count(), params.values(),
                                        params.lengths(), params.formats(), binaryResult ? 1 : 0)),
                connection_);
}

bool PgConnection::recover() {
  if (!connection_) return false;
  if (PQstatus(connection_) == CONNECTION_OK && PQtransactionStatus(connection_) != PQTRANS_UNKNOWN)
    return true;
  PQreset(connection_);
  prepared_.clear();  // a new session knows no prepared statements
  if (!ok()) return false;
  // The new session has the server's defaults until these are sent again.
  return applySettings();
}

}  // namespace dh::server

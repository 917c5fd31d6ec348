#include "platform/store/box_file.hpp"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "log/log.hpp"

namespace dh {
namespace {

constexpr std::string_view kArea = "store";

// Files SQLite may keep beside a database. A moved-aside database takes them along, so a
// leftover journal can never be played into the fresh file that replaces it.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

std::filesystem::path withSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += std::string(suffix);
  return result;
}

bool anyExists(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return true;
  for (const char* suffix : kCompanionSuffixes) {
    if (std::filesystem::exists(std::filesystem::symlink_status(withSuffix(path, suffix), ec))) return true;
  }
  return false;
}

// Renames `path` (and its companions) to the first free path + ".corrupt-N". Never deletes and
// never overwrites an earlier moved-aside file.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path) {
  for (int n = 1; n < 10000; ++n) {
    std::filesystem::path target = withSuffix(path, ".corrupt-" + std::to_string(n));
    if (anyExists(target)) continue;
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
      log::error(kArea, "could not move aside ", path.string(), ": ", ec.message());
      return std::nullopt;
    }
    for (const char* suffix : kCompanionSuffixes) {
      std::filesystem::path companion = withSuffix(path, suffix);
      if (std::filesystem::exists(std::filesystem::symlink_status(companion, ec))) {
        std::filesystem::rename(companion, withSuffix(target, suffix), ec);
      }
    }
    return target;
  }
  log::error(kArea, "could not move aside ", path.string(), ": every .corrupt-N name is taken");
  return std::nullopt;
}

// Connections are closed with sqlite3_close_v2: a failure path may close while a statement
// of this scope is still alive, and the connection is then released when it is finalised.
struct Statement {
  sqlite3_stmt* handle = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &handle, nullptr); }
  ~Statement() { sqlite3_finalize(handle); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
};

// Kinds as stored in the "kind" column; the column "value" holds the value with no affinity,
// so numbers stay REAL, booleans INTEGER 0/1 and texts TEXT.
constexpr const char* kKindNumber = "number";
constexpr const char* kKindBoolean = "boolean";
constexpr const char* kKindText = "text";

enum class OpenResult { Ok, NotABox, Failed };

struct OpenAttempt {
  OpenResult result = OpenResult::Failed;
  sqlite3* db = nullptr;
  BoxValues values;
  std::string problem;
};

bool isDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string describe(sqlite3* db, int code) {
  std::string general = sqlite3_errstr(code);
  std::string detail = db ? sqlite3_errmsg(db) : "";
  return detail.empty() || detail == general ? general : general + " (" + detail + ")";
}

// One try at opening the database and reading the whole box.
OpenAttempt tryOpen(const std::filesystem::path& path) {
  OpenAttempt attempt;
  int code = sqlite3_open_v2(path.c_str(), &attempt.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int failure) {
    attempt.result = isDamage(failure) ? OpenResult::NotABox : OpenResult::Failed;
    attempt.problem = describe(attempt.db, failure);
    sqlite3_close_v2(attempt.db);
    attempt.db = nullptr;
    return std::move(attempt);
  };
  if (code != SQLITE_OK) return fail(code);
  sqlite3_extended_result_codes(attempt.db, 1);
  sqlite3_busy_timeout(attempt.db, 2000);

  // The first read also rolls back a save that was cut off by a crash (hot journal).
  {
    Statement check(attempt.db, "PRAGMA quick_check");
    if (!check.handle) return fail(sqlite3_errcode(attempt.db));
    code = sqlite3_step(check.handle);
    if (code != SQLITE_ROW) return fail(code);
    auto verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.handle, 0));
    if (!verdict || std::string_view(verdict) != "ok") {
      // Only the first finding: the log line stays one line.
      std::string finding = verdict ? verdict : "no answer";
      if (finding.rfind("*** in database main ***\n", 0) == 0) finding.erase(0, 25);
      attempt.problem = "integrity check: " + finding.substr(0, finding.find('\n'));
      sqlite3_close_v2(attempt.db);
      attempt.db = nullptr;
      attempt.result = OpenResult::NotABox;
      return attempt;
    }
  }
  // A rollback journal with synchronous=FULL: the journal is synced before the database is
  // touched, so a save cut off at any point is rolled back on the next open.
  code = sqlite3_exec(
      attempt.db,
      "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
      "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)",
      nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return fail(code);

  Statement select(attempt.db, "SELECT key, kind, value FROM entries");
  if (!select.handle) {
    // Readable, but not laid out as a box (a foreign database): as unusable as a damaged one.
    attempt.problem = describe(attempt.db, sqlite3_errcode(attempt.db));
    sqlite3_close_v2(attempt.db);
    attempt.db = nullptr;
    attempt.result = OpenResult::NotABox;
    return attempt;
  }
  while ((code = sqlite3_step(select.handle)) == SQLITE_ROW) {
    auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.handle, 0));
    std::string key(keyText ? keyText : "", sqlite3_column_bytes(select.handle, 0));
    auto kindText = reinterpret_cast<const char*>(sqlite3_column_text(select.handle, 1));
    std::string_view kind = kindText ? kindText : "";
    if (kind == kKindNumber) {
      // SQLite keeps NaN as NULL; give it back as NaN rather than 0.
      attempt.values[key] = sqlite3_column_type(select.handle, 2) == SQLITE_NULL
                                ? std::numeric_limits<double>::quiet_NaN()
                                : sqlite3_column_double(select.handle, 2);
    } else if (kind == kKindBoolean) {
      attempt.values[key] = sqlite3_column_int64(select.handle, 2) != 0;
    } else if (kind == kKindText) {
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(select.handle, 2));
      attempt.values[key] = std::string(text ? text : "", sqlite3_column_bytes(select.handle, 2));
    } else {
      log::warn(kArea, path.string(), ": key \"", key, "\" has unknown kind \"", kind, "\", ignored");
    }
  }
  if (code != SQLITE_DONE) return fail(code);
  attempt.result = OpenResult::Ok;
  return attempt;
}

}  // namespace

struct BoxFile::Connection {
  sqlite3* db = nullptr;
  explicit Connection(sqlite3* handle) : db(handle) {}
  ~Connection() { sqlite3_close_v2(db); }
};

BoxFile::BoxFile(std::filesystem::path path, std::unique_ptr<Connection> connection, BoxValues loaded)
    : path_(std::move(path)), connection_(std::move(connection)), loaded_(std::move(loaded)) {}

BoxFile::~BoxFile() = default;

std::unique_ptr<BoxFile> BoxFile::open(const std::filesystem::path& path) {
  OpenAttempt attempt = tryOpen(path);
  if (attempt.result == OpenResult::NotABox) {
    std::optional<std::filesystem::path> moved = moveAside(path);
    if (!moved) {
      log::error(kArea, path.string(), " is not a valid box database (", attempt.problem,
                 ") and could not be moved aside; the box lives in memory only");
      return nullptr;
    }
    std::string problem = attempt.problem;
    attempt = tryOpen(path);
    if (attempt.result == OpenResult::Ok) {
      log::error(kArea, path.string(), " was not a valid box database (", problem, "); moved it aside to ",
                 moved->string(), " and started an empty box");
    }
  }
  if (attempt.result != OpenResult::Ok) {
    log::error(kArea, "cannot open ", path.string(), ": ", attempt.problem, "; the box lives in memory only");
    return nullptr;
  }
  return std::unique_ptr<BoxFile>(
      new BoxFile(path, std::make_unique<Connection>(attempt.db), std::move(attempt.values)));
}

bool BoxFile::write(const BoxValues& values) {
  sqlite3* db = connection_->db;
  auto failed = [&](const char* step) {
    std::string problem = describe(db, sqlite3_errcode(db));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    log::error(kArea, "saving ", path_.string(), " failed at ", step, ": ", problem);
    return false;
  };
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("begin");
  if (sqlite3_exec(db, "DELETE FROM entries", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("clear");
  {
    Statement insert(db, "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3)");
    if (!insert.handle) return failed("prepare");
    for (const auto& [key, value] : values) {
      sqlite3_reset(insert.handle);
      sqlite3_bind_text(insert.handle, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (const double* number = std::get_if<double>(&value)) {
        sqlite3_bind_text(insert.handle, 2, kKindNumber, -1, SQLITE_STATIC);
        sqlite3_bind_double(insert.handle, 3, *number);
      } else if (const bool* flag = std::get_if<bool>(&value)) {
        sqlite3_bind_text(insert.handle, 2, kKindBoolean, -1, SQLITE_STATIC);
        sqlite3_bind_int(insert.handle, 3, *flag ? 1 : 0);
      } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(insert.handle, 2, kKindText, -1, SQLITE_STATIC);
        sqlite3_bind_text(insert.handle, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      }
      if (sqlite3_step(insert.handle) != SQLITE_DONE) return failed("insert");
    }
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("commit");
  return true;
}

}  // namespace dh

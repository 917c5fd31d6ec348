/*
 * Applies pending migrations in one transaction: it takes the write lock, reads the recorded
 * version, lets schemaRefusal object, then runs and records each newer migration before the single
 * COMMIT. A failure on the way rolls everything back, so with version 3 recorded and 5 failing, 4
 * is undone too.
 */
#include "server/store/sqlite/sqlite_schema.hpp"

namespace dh::server {
namespace {

constexpr const char* kMigrationsTable =
    "CREATE TABLE IF NOT EXISTS schema_migrations("
    "version INTEGER PRIMARY KEY, title TEXT NOT NULL, "
    "applied_at INTEGER NOT NULL DEFAULT (CAST(strftime('%s', 'now') AS INTEGER)))";
// A new file has no rows here, and COALESCE turns the NULL maximum into version 0.
constexpr const char* kCurrentVersion = "SELECT COALESCE(MAX(version), 0) FROM schema_migrations";
constexpr const char* kRecordVersion = "INSERT INTO schema_migrations(version, title) VALUES(?1, ?2)";

}  // namespace

std::string applySqliteMigrations(SqliteConnection& db, std::span<const Migration> migrations) {
  if (!db.exec("BEGIN IMMEDIATE")) return "cannot lock the database: " + db.lastError();
  // Takes the error text before ROLLBACK, which would replace it with its own result.
  auto fail = [&](std::string what) {
    what += ": " + db.lastError();
    db.exec("ROLLBACK");
    return what;
  };
  if (!db.exec(kMigrationsTable)) return fail("cannot create the migrations table");
  int current = 0;
  {
    auto select = db.prepare(kCurrentVersion);
    if (select.step() != SQLITE_ROW) return fail("cannot read the schema version");
    current = static_cast<int>(select.integer(0));
  }
  if (const auto refusal = schemaRefusal(current, migrations)) {
    db.exec("ROLLBACK");
    return *refusal;
  }
  for (const auto& migration : migrations) {
    if (migration.version <= current) continue;
    bool there = false;
    // A row from the alreadyThere query means the change is in the file already: its SQL is
    // skipped, but the version is still recorded, so the next start passes over it.
    if (migration.alreadyThere) {
      auto check = db.prepare(migration.alreadyThere);
      const int rc = check.step();
      if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return fail("cannot check schema change " + std::to_string(migration.version));
      there = rc == SQLITE_ROW;
    }
    if (!there && !db.exec(migration.sql))
      return fail("schema change " + std::to_string(migration.version) + " failed");
    auto record = db.prepare(kRecordVersion);
    if (record.bind(1, migration.version).bind(2, migration.title).step() != SQLITE_DONE)
      return fail("cannot record schema change " + std::to_string(migration.version));
  }
  if (!db.exec("COMMIT")) return fail("cannot commit the schema");
  return {};
}

}  // namespace dh::server

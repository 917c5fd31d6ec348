/*
 * Brings a database up to the listed migrations, or returns text naming the step that failed.
 * Lock, version table, version read and each newer migration with its version row share one
 * transaction. Commit comes last, so an early return leaves all earlier steps uncommitted.
 */
#include "server/store/postgres/postgres_schema.hpp"

namespace dh::server {
namespace {

// Any fixed number; every durnholt-server on the database takes the same one.
constexpr const char* kLock = "SELECT pg_advisory_xact_lock(4283610075)";
constexpr const char* kMigrationsTable =
    "CREATE TABLE IF NOT EXISTS schema_migrations("
    "version INTEGER PRIMARY KEY, title TEXT NOT NULL, applied_at TIMESTAMPTZ NOT NULL DEFAULT now())";
// MAX over an empty table is NULL, so a new database reads as version 0.
constexpr const char* kCurrentVersion = "SELECT COALESCE(MAX(version), 0) FROM schema_migrations";
constexpr const char* kRecordVersion = "INSERT INTO schema_migrations(version, title) VALUES($1, $2)";

}  // namespace

std::string applyPostgresMigrations(PgConnection& db, std::span<const Migration> migrations) {
  PgTransaction transaction(db);
  if (!transaction.open()) return "cannot begin: " + db.error();
  // Must precede the table's creation, since concurrent CREATE TABLE IF NOT EXISTS can still
  // collide; PostgreSQL releases this lock when the transaction ends.
  if (auto locked = db.exec(kLock); !locked.ok()) return "cannot lock the schema: " + locked.message();
  if (auto made = db.exec(kMigrationsTable); !made.ok())
    return "cannot create the migrations table: " + made.message();
  auto version = db.exec(kCurrentVersion);
  if (!version.ok() || version.rows() != 1) return "cannot read the schema version: " + version.message();
  const int current = static_cast<int>(version.integer(0, 0));
  if (const auto refusal = schemaRefusal(current, migrations)) return *refusal;
  for (const auto& migration : migrations) {
    // With current 3 and versions 1 to 5 listed, only 4 and 5 run, in list order.
    if (migration.version <= current) continue;
    if (auto changed = db.exec(migration.sql); !changed.ok())
      return "schema change " + std::to_string(migration.version) + " failed: " + changed.message();
    if (auto recorded = db.run(kRecordVersion, PgParams().add(migration.version).add(migration.title));
        !recorded.ok())
      return "cannot record schema change " + std::to_string(migration.version) + ": " + recorded.message();
  }
  if (!transaction.commit()) return "cannot commit the schema: " + db.error();
  return {};
}

}  // namespace dh::server

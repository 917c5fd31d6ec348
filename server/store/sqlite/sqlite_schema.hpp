#pragma once
// Brings an SQLite database to the schema of a list of migrations.
#include <span>
#include <string>

#include "server/store/migrations.hpp"
#include "server/store/sqlite/sqlite_db.hpp"

namespace dh::server {

// Applies, in one write transaction (SQLite's own lock, waited for with the busy time-out, so
// services starting together on a new file take turns), every migration newer than the
// database's version. Returns why it failed, or an empty text.
std::string applySqliteMigrations(SqliteConnection& db, std::span<const Migration> migrations);

}  // namespace dh::server

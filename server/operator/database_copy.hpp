#pragma once
// Whole-database copies for backup and restore: SQLite through its online backup (a
// consistent snapshot while the service goes on writing), PostgreSQL through pg_dump and
// pg_restore.
#include <string>

namespace dh::server {

// Both return an empty text when done, or why not.
std::string backupDatabase(const std::string& database, const std::string& file);
std::string restoreDatabase(const std::string& database, const std::string& file);

}  // namespace dh::server

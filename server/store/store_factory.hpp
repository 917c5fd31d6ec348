#pragma once
// Opens the store a --db value names: a postgresql:// (or postgres://) address is a PostgreSQL
// database, anything else an SQLite file. The rest of the service sees only RaceStore.
#include <memory>
#include <string>
#include <string_view>

#include "server/store/race_store.hpp"

namespace dh::server {

bool isPostgresAddress(std::string_view database);

// The store with its schema up to date, or null with `error` set.
std::unique_ptr<RaceStore> openRaceStore(const std::string& database, int connections, std::string& error);

// The database for a log line: a PostgreSQL address without its password.
std::string describeDatabase(const std::string& database);

}  // namespace dh::server

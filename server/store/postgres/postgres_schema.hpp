#pragma once
// Brings a PostgreSQL database to the schema of a list of migrations.
#include <span>
#include <string>

#include "server/store/migrations.hpp"
#include "server/store/postgres/pg_connection.hpp"

namespace dh::server {

// Applies, in one transaction that first takes the service's advisory lock (so services
// starting together on an empty database take turns), every migration newer than the
// database's version. Returns why it failed, or an empty text.
std::string applyPostgresMigrations(PgConnection& db, std::span<const Migration> migrations);

}  // namespace dh::server

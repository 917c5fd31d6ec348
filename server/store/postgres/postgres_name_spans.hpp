#pragma once
// The spans of the search's order in PostgreSQL (name_spans.hpp).
#include <optional>
#include <string>

#include "server/store/name_spans.hpp"
#include "server/store/postgres/pg_connection.hpp"

namespace dh::server {

// The page of the search for `key` (names up to `upper`) by its spans, or nullopt for a narrow
// search (read as before) or when the database failed (`failed`).
std::optional<RacePage> postgresNamePageBySpans(PgConnection& db, const std::string& key,
                                                const std::string& upper, long offset, int count,
                                                bool& failed);

// After an upload of `player` was committed: splits the player's span when it grew past two
// spacings, in a transaction of its own that waits for the writers counting into spans.
void postgresSpaceNames(PgConnection& db, UserId player);

}  // namespace dh::server

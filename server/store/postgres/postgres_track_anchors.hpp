#pragma once
// The anchors of the tracks' lists in PostgreSQL (track_anchors.hpp).
#include <cstdint>

#include "server/store/postgres/pg_connection.hpp"

namespace dh::server {

// In the open transaction that stored race `race` of `timer` on `track` (its track's count row
// locked by the insert): adds an anchor where the race left its gap too wide. False when the
// database failed.
bool postgresSpaceAnchors(PgConnection& db, int track, std::int64_t timer, std::int64_t race);

}  // namespace dh::server

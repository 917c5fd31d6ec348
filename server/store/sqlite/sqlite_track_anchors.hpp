#pragma once
// The anchors of the tracks' lists in the SQLite file (track_anchors.hpp).
#include <optional>

#include "server/store/sqlite/sqlite_db.hpp"
#include "server/store/track_anchors.hpp"

namespace dh::server {

// The anchor a page from `offset` of `track` starts at (none before it: the order's start),
// or nullopt when the file could not be read.
std::optional<TrackAnchor> sqliteAnchorBefore(SqliteConnection& db, int track, long offset);

// In the open write transaction that stored race `race` of `timer` on `track`: adds an anchor
// where the race left its gap too wide. False when the file failed.
bool sqliteSpaceAnchors(SqliteConnection& db, int track, std::int64_t timer, std::int64_t race);

}  // namespace dh::server

#include "server/store/sqlite/sqlite_track_anchors.hpp"

namespace dh::server {
namespace {

// The anchors' counts rise with their keys, so the last anchor (by key) whose count is at most
// the offset is the nearest one; a track has a few hundred at most.
constexpr const char* kAnchorBefore =
    "SELECT timer_cs, race_id, races_before FROM track_anchors WHERE track = ?1 AND races_before <= ?2 "
    "ORDER BY timer_cs DESC, race_id DESC LIMIT 1";
constexpr const char* kAnchorAtOrBefore =
    "SELECT timer_cs, race_id, races_before FROM track_anchors WHERE track = ?1 AND (timer_cs, race_id) <= "
    "(?2, ?3) ORDER BY timer_cs DESC, race_id DESC LIMIT 1";
constexpr const char* kGapEnd =
    "SELECT COALESCE((SELECT races_before FROM track_anchors WHERE track = ?1 AND (timer_cs, race_id) > "
    "(?2, ?3) ORDER BY timer_cs, race_id LIMIT 1), (SELECT races FROM track_counts WHERE track = ?1), 0)";
constexpr const char* kKeyAfter =
    "SELECT timer_cs, id FROM races WHERE track = ?1 AND (timer_cs, id) >= (?2, ?3) ORDER BY timer_cs, id "
    "LIMIT 1 OFFSET ?4";
constexpr const char* kAddAnchor =
    "INSERT OR IGNORE INTO track_anchors(track, timer_cs, race_id, races_before) VALUES(?1, ?2, ?3, ?4)";

// The anchor a query of the three columns found, the order's start when it found none.
std::optional<TrackAnchor> anchorFrom(Statement& select) {
  const int rc = select.step();
  if (rc == SQLITE_DONE) return TrackAnchor{};
  if (rc != SQLITE_ROW) return std::nullopt;
  return TrackAnchor{select.integer(0), select.integer(1), static_cast<long>(select.integer(2))};
}

std::optional<AnchorGap> gapOf(SqliteConnection& db, int track, std::int64_t timer, std::int64_t race) {
  auto at = db.prepare(kAnchorAtOrBefore);
  const auto from = anchorFrom(at.bind(1, track).bind(2, timer).bind(3, race));
  if (!from) return std::nullopt;
  auto end = db.prepare(kGapEnd);
  if (end.bind(1, track).bind(2, timer).bind(3, race).step() != SQLITE_ROW) return std::nullopt;
  return AnchorGap{*from, static_cast<long>(end.integer(0))};
}

}  // namespace

std::optional<TrackAnchor> sqliteAnchorBefore(SqliteConnection& db, int track, long offset) {
  auto select = db.prepare(kAnchorBefore);
  return anchorFrom(select.bind(1, track).bind(2, static_cast<std::int64_t>(offset)));
}

bool sqliteSpaceAnchors(SqliteConnection& db, int track, std::int64_t timer, std::int64_t race) {
  const auto gap = gapOf(db, track, timer, race);
  if (!gap) return false;
  const auto step = newAnchorStep(*gap);
  if (!step) return true;
  auto key = db.prepare(kKeyAfter);
  key.bind(1, track)
      .bind(2, gap->from.timer)
      .bind(3, gap->from.race)
      .bind(4, static_cast<std::int64_t>(*step));
  if (key.step() != SQLITE_ROW) return false;
  auto add = db.prepare(kAddAnchor);
  add.bind(1, track).bind(2, key.integer(0)).bind(3, key.integer(1));
  return add.bind(4, static_cast<std::int64_t>(gap->from.before + *step)).step() == SQLITE_DONE;
}

}  // namespace dh::server

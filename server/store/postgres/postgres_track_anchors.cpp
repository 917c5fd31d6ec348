/*
 * Keeps a track's list divided by anchors, stored positions that record how many races come before
 * them. One query reads the gap around a race, newAnchorStep decides from it whether and how far
 * in to add an anchor, and a single insert places it. Both statements run on the caller's
 * connection, inside its transaction.
 */
#include "server/store/postgres/postgres_track_anchors.hpp"

#include "server/store/track_anchors.hpp"

namespace dh::server {
namespace {

// The anchor at or before the race (its three columns, null when there is none) and how many
// races come before the next one (or the track's count after the last).
constexpr const char* kAnchorGap =
    "WITH anchor AS (SELECT timer_cs, race_id, races_before FROM track_anchors WHERE track = $1 AND "
    "(timer_cs, race_id) <= ($2::bigint, $3::bigint) ORDER BY timer_cs DESC, race_id DESC LIMIT 1) "
    "SELECT (SELECT timer_cs FROM anchor), (SELECT race_id FROM anchor), (SELECT races_before FROM anchor), "
    "COALESCE((SELECT races_before FROM track_anchors WHERE track = $1 AND (timer_cs, race_id) > "
    "($2::bigint, $3::bigint) ORDER BY timer_cs, race_id LIMIT 1), "
    "(SELECT races FROM track_counts WHERE track = $1), 0)";
// The range includes the starting position itself, so OFFSET counts from there: with 200 races
// before the anchor's race and a step of 100, the row picked has 300 before it, the value passed
// as $5.
constexpr const char* kAddAnchor =
    "INSERT INTO track_anchors(track, timer_cs, race_id, races_before) "
    "SELECT $1, timer_cs, id, $5 FROM races WHERE track = $1 AND (timer_cs, id) >= ($2::bigint, $3::bigint) "
    "ORDER BY timer_cs, id LIMIT 1 OFFSET $4 ON CONFLICT DO NOTHING";

std::optional<AnchorGap> gapOf(PgConnection& db, int track, std::int64_t timer, std::int64_t race) {
  const auto found = db.run(kAnchorGap, PgParams().add(track).add(timer).add(race));
  // Scalar subselects yield one row even for a track without anchors, so another count means
  // failure.
  if (!found.ok() || found.rows() != 1) return std::nullopt;
  AnchorGap gap;
  if (!found.isNull(0, 0))
    gap.from = {found.integer(0, 0), found.integer(0, 1), static_cast<long>(found.integer(0, 2))};
  gap.upTo = static_cast<long>(found.integer(0, 3));
  return gap;
}

}  // namespace

bool postgresSpaceAnchors(PgConnection& db, int track, std::int64_t timer, std::int64_t race) {
  const auto gap = gapOf(db, track, timer, race);
  if (!gap) return false;
  const auto step = newAnchorStep(*gap);
  // No step means no anchor is needed, which is success.
  if (!step) return true;
  const auto added = db.run(kAddAnchor, PgParams()
                                            .add(track)
                                            .add(gap->from.timer)
                                            .add(gap->from.race)
                                            .add(static_cast<std::int64_t>(*step))
                                            .add(static_cast<std::int64_t>(gap->from.before + *step)));
  return added.ok();
}

}  // namespace dh::server

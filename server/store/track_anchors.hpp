#pragma once
// Anchors in each track's order (fastest first, then by id), so that a deep page of a track's
// list is found without stepping over every race before it. An anchor is a key of that order,
// (timer_cs, race id), with how many of the track's races come before it; a page from `offset`
// starts at the last anchor at or before `offset` and steps over at most the races up to the
// next anchor. The counts are kept exact by the database's own triggers, in the transaction of
// every insert, removal and change of a race, whoever writes it; an anchor's key stays a
// boundary of the order when its own race goes. The store adds an anchor where an upload
// leaves a gap wider than two spacings (tracks grow), so the steps stay few.
#include <cstdint>
#include <limits>
#include <optional>

namespace dh::server {

// How many races lie between two anchors when they are placed. The schema change that brought
// the anchors placed them with this spacing too (its statement text is fixed).
inline constexpr long kRacesPerAnchor = 500;

// Places the anchors of every track afresh, every kRacesPerAnchor races: for a store filled
// behind the triggers' back (the benchmark's seed). The same text in both databases.
inline constexpr const char* kPlaceTrackAnchors =
    "DELETE FROM track_anchors; "
    "INSERT INTO track_anchors(track, timer_cs, race_id, races_before) "
    "SELECT track, timer_cs, id, place FROM (SELECT track, timer_cs, id, "
    "row_number() OVER (PARTITION BY track ORDER BY timer_cs, id) - 1 AS place FROM races) AS placed "
    "WHERE place > 0 AND place % 500 = 0";

// Where a page starts reading: the anchor's key and the races before it. Before every key when
// a track has no anchor at or before the page.
struct TrackAnchor {
  std::int64_t timer = std::numeric_limits<std::int64_t>::min();
  std::int64_t race = std::numeric_limits<std::int64_t>::min();
  long before = 0;
};

// The anchors around a newly stored race: the one at or before it, and how many races come
// before the next one (or the track's count after the last).
struct AnchorGap {
  TrackAnchor from;
  long upTo = 0;
};

// How far past `gap.from` a new anchor goes, or nullopt while the gap is narrow enough.
inline std::optional<long> newAnchorStep(const AnchorGap& gap) {
  if (gap.upTo - gap.from.before <= 2 * kRacesPerAnchor) return std::nullopt;
  return kRacesPerAnchor;
}

}  // namespace dh::server

#pragma once
// The profile's keys of the tracks (see shell/profile_keys.hpp for how keys are declared): the
// chosen track and each track's records, sized by the game's count of tracks.
#include "race/data/game_counts.hpp"
#include "race/rules/lap_records.hpp"
#include "shell/profile_key_types.hpp"

namespace dh::keys {

using dh::kTracks;

// --- the keys with a start-up default -----------------------------------------------------
inline constexpr WholeKey kTrackID{.name = "TrackID", .fallback = 1, .lo = 1, .hi = kTracks};
// The ghost race's track (the online mode's choice).
inline constexpr WholeKey kMultiTrack{.name = "MultiTrack", .fallback = 1, .lo = 1, .hi = kTracks};
inline constexpr DecimalKey kTotalTime{
    .name = "TotalTime", .fallback = 400, .lo = 0, .hi = 400, .family = {1, kTracks}};
// race::kNoLapRecorded (10000): no lap recorded on that track.
inline constexpr DecimalKey kBestLap{.name = "BestLap",
                                     .fallback = race::kNoLapRecorded,
                                     .lo = 0,
                                     .hi = race::kNoLapRecorded,
                                     .family = {1, kTracks}};

// --- the keys that scenes write before they are read ---------------------------------------
// The race each track's best lap was set in, as its submission to the world board carries it
// (race/engine/lap_race_fields.hpp); empty for a lap set before races kept their controls.
inline constexpr TextKey kBestLapRace{.name = "BestLapRace", .fallback = "", .family = {1, kTracks}};

}  // namespace dh::keys

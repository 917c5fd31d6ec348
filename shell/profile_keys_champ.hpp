#pragma once
// The profile's keys of the championship (see shell/profile_keys.hpp for how keys are
// declared): its events follow the tracks, its field the cars of a class.
#include "race/data/game_counts.hpp"
#include "shell/profile_key_types.hpp"
#include "shell/profile_keys_cars.hpp"

namespace dh::keys {

inline constexpr int kMostChampPoints = 3 * kTracks;  // a win at each event

// --- the keys with a start-up default -----------------------------------------------------
inline constexpr FlagKey kChampMode{.name = "ChampMode", .fallback = false};
inline constexpr TextKey kChampNumbers{.name = "ChampNumbers", .fallback = ""};
inline constexpr WholeKey kNoLapsChamp1{.name = "NoLapsChamp1", .fallback = 5, .lo = 3, .hi = 30};
inline constexpr WholeKey kNoLapsChamp2{.name = "NoLapsChamp2", .fallback = 5, .lo = 3, .hi = 30};
inline constexpr FlagKey kChampPayout{.name = "ChampPayout", .fallback = false};

// --- the keys that scenes write before they are read ---------------------------------------
inline constexpr WholeKey kChampCar{.name = "ChampCar", .fallback = 1, .lo = 1, .hi = kCarsPerClass};
inline constexpr TextKey kChampCarType{.name = "ChampCarType", .fallback = "", .choices = kClassCodes};
// kTracks + 1: every event is run.
inline constexpr WholeKey kChampTrack{.name = "ChampTrack", .fallback = 1, .lo = 1, .hi = kTracks + 1};
inline constexpr WholeKey kChampSession{.name = "ChampSession", .fallback = 2, .lo = 2, .hi = 2};
inline constexpr TextKey kChampHeats{.name = "ChampHeats", .fallback = ""};
inline constexpr WholeKey kChampPoints{
    .name = "ChampPoints", .fallback = 0, .lo = 0, .hi = kMostChampPoints, .family = {1, kCarsPerClass}};

}  // namespace dh::keys

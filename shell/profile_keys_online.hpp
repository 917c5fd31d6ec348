#pragma once
// The profile's keys of the online mode (see shell/profile_keys.hpp for how keys are declared):
// the player's account and the ghost race's results. The ghost race's car and track are keys of
// the cars and the tracks (kMultiCar, kMultiCarType, kMultiTrack).
#include "shell/profile_key_types.hpp"
#include "shell/profile_keys.hpp"

namespace dh::keys {

// --- the keys with a start-up default -----------------------------------------------------
// 0: not signed up. The online code checks an identity further before it sends one.
inline constexpr WholeKey kUserID{.name = "UserID", .fallback = 0, .lo = 0, .hi = kMostCoins};
inline constexpr TextKey kUserName{.name = "UserName", .fallback = ""};

// --- the keys that scenes write before they are read ---------------------------------------
// The name the sign-up proposed: the service gives it again for an accepted empty name.
inline constexpr TextKey kProposedName{.name = "ProposedName", .fallback = ""};
inline constexpr TextKey kMultiResult{.name = "multiresult", .fallback = ""};

}  // namespace dh::keys

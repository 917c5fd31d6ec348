#pragma once
// Every key of the player profile, declared once: its name, its kind, the value it reads as
// when it is absent or unreadable (also its start-up default where it has one) and the values
// it may hold. Every scene reads and writes the profile through these declarations, so a
// hand-edited value is brought back the same way everywhere: a whole number to the nearest
// valid one, a value of the wrong kind to the key's fallback, each with one log line.
//
// The keys are declared by area, so that a change to one area's keys, or to the game's counts,
// recompiles the files that use them and not every scene:
//   shell/profile_keys.hpp         this file: the money, the settings, the single race's choices
//                                  and results, the unpaid race (nothing sized by a count);
//   shell/profile_keys_cars.hpp    the classes and cars: owned cars, chosen car per class;
//   shell/profile_keys_tracks.hpp  the tracks: the chosen track, each track's records;
//   shell/profile_keys_champ.hpp   the championship;
//   shell/profile_keys_online.hpp  the online account, the ghost race's car, track and results.
// Each file has its section of the keys with a start-up default (StartUp reads them all).
#include <array>
#include <string_view>

#include "shell/profile_key_types.hpp"

namespace dh::keys {

// The largest whole number a double holds exactly: no balance goes past it.
inline constexpr double kMostCoins = 9007199254740992.0;  // 2^53

// --- the keys with a start-up default -----------------------------------------------------
inline constexpr WholeKey kCoins{.name = "Coins", .fallback = 0, .lo = 0, .hi = kMostCoins};
inline constexpr FlagKey kSoundOn{.name = "SoundOn", .fallback = true};
inline constexpr FlagKey kVibeOn{.name = "VibeOn", .fallback = true};
inline constexpr WholeKey kDifficulty{.name = "Difficulty", .fallback = 2, .lo = 1, .hi = 3};
inline constexpr WholeKey kCarNumber{.name = "CarNumber", .fallback = 1, .lo = 1, .hi = 99};
inline constexpr WholeKey kButConfig{.name = "ButConfig", .fallback = 1, .lo = 1, .hi = 2, .otherwise = 3};
inline constexpr WholeKey kNoLapsSingle{.name = "NoLapsSingle", .fallback = 5, .lo = 3, .hi = 30};
inline constexpr WholeKey kNoOppSingle{.name = "NoOppSingle", .fallback = 7, .lo = 1, .hi = 9};
inline constexpr WholeKey kCamera{.name = "Camera", .fallback = 2, .lo = 1, .hi = 3};
inline constexpr FlagKey kShowAds{.name = "ShowAds", .fallback = true};

// --- the keys that scenes write before they are read ---------------------------------------
inline constexpr WholeKey kEngineUpgrade{
    .name = "EngineUpgrade", .fallback = 0, .lo = 0, .hi = 10, .step = 10};
inline constexpr WholeKey kTyreUpgrade{.name = "TyreUpgrade", .fallback = 0, .lo = 0, .hi = 10, .step = 10};
inline constexpr TextKey kSingleResult{.name = "singleresult", .fallback = ""};

// --- beside those: a race the player finished and its results screen has not paid yet ------
// (written at the finish, or at the service's answer to an upload, and cleared by the payment
// in the same save; see shell/unpaid_race.hpp; its class is kUnpaidClass, a key of the cars)
inline constexpr std::array<std::string_view, 5> kPayingScreens{"", "results", "champresults", "multiresults",
                                                                "uploadcomplete"};
inline constexpr TextKey kUnpaidRace{.name = "UnpaidRace", .fallback = "", .choices = kPayingScreens};
inline constexpr FlagKey kUnpaidBestLap{.name = "UnpaidBestLap", .fallback = false};
inline constexpr FlagKey kUnpaidCreated{.name = "UnpaidCreated", .fallback = false};  // a race of one's own

// A balance after a payment: never past the most coins a balance holds.
constexpr double plusCoins(double balance, double paid) {
  return balance + paid < kMostCoins ? balance + paid : kMostCoins;
}

}  // namespace dh::keys

#pragma once
// Every key of the player profile, declared once: its name, its kind, the value it reads as
// when it is absent or unreadable (also its start-up default where it has one) and the values
// it may hold. Every scene reads and writes the profile through these declarations, so a
// hand-edited value is brought back the same way everywhere: a whole number to the nearest
// valid one, a value of the wrong kind to the key's fallback, each with one log line.
#include <array>
#include <cstddef>
#include <string_view>

#include "race/data/game_counts.hpp"
#include "race/rules/car_classes.hpp"
#include "race/rules/lap_records.hpp"
#include "shell/profile_key_types.hpp"

namespace dh::keys {

// The largest whole number a double holds exactly: no balance goes past it.
inline constexpr double kMostCoins = 9007199254740992.0;  // 2^53
using dh::kCarsPerClass;
using dh::kClasses;
using dh::kTracks;
inline constexpr int kCarsOwnedAtStart = 2;           // car indexes 1 and 2 of every class
inline constexpr int kMostChampPoints = 3 * kTracks;  // a win at each event
// The class codes as the profile holds them, in class index order.
inline constexpr auto kClassCodes = [] {
  std::array<std::string_view, kClasses> codes{};
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = race::kCarClasses[i].code;
  return codes;
}();

// --- the keys with a start-up default -----------------------------------------------------
inline constexpr WholeKey kCoins{.name = "Coins", .fallback = 0, .lo = 0, .hi = kMostCoins};
inline constexpr FlagKey kSoundOn{.name = "SoundOn", .fallback = true};
inline constexpr FlagKey kVibeOn{.name = "VibeOn", .fallback = true};
inline constexpr WholeKey kCurrentCar{
    .name = "CurrentCar", .fallback = 1, .lo = 1, .hi = kCarsPerClass, .family = {1, kClasses}};
// Cars 1 and 2 of every class are owned from the start (see carOwnedAtStart).
inline constexpr FlagKey kCars{.name = "Cars", .fallback = false, .family = {1, kClasses, 1, kCarsPerClass}};
inline constexpr FlagKey kChampMode{.name = "ChampMode", .fallback = false};
inline constexpr WholeKey kTrackID{.name = "TrackID", .fallback = 1, .lo = 1, .hi = kTracks};
inline constexpr WholeKey kDifficulty{.name = "Difficulty", .fallback = 2, .lo = 1, .hi = 3};
inline constexpr WholeKey kCarNumber{.name = "CarNumber", .fallback = 1, .lo = 1, .hi = 99};
inline constexpr TextKey kChampNumbers{.name = "ChampNumbers", .fallback = ""};
inline constexpr WholeKey kButConfig{.name = "ButConfig", .fallback = 1, .lo = 1, .hi = 2, .otherwise = 3};
inline constexpr WholeKey kNoLapsSingle{.name = "NoLapsSingle", .fallback = 5, .lo = 3, .hi = 30};
inline constexpr WholeKey kNoOppSingle{.name = "NoOppSingle", .fallback = 7, .lo = 1, .hi = 9};
inline constexpr WholeKey kNoLapsChamp1{.name = "NoLapsChamp1", .fallback = 5, .lo = 3, .hi = 30};
inline constexpr WholeKey kNoLapsChamp2{.name = "NoLapsChamp2", .fallback = 5, .lo = 3, .hi = 30};
inline constexpr WholeKey kCamera{.name = "Camera", .fallback = 2, .lo = 1, .hi = 3};
inline constexpr WholeKey kMultiCar{.name = "MultiCar", .fallback = 1, .lo = 1, .hi = kCarsPerClass};
inline constexpr WholeKey kMultiCarType{.name = "MultiCarType", .fallback = 4, .lo = 1, .hi = kClasses};
inline constexpr WholeKey kMultiTrack{.name = "MultiTrack", .fallback = 1, .lo = 1, .hi = kTracks};
// 0: not signed up. The online code checks an identity further before it sends one.
inline constexpr WholeKey kUserID{.name = "UserID", .fallback = 0, .lo = 0, .hi = kMostCoins};
inline constexpr TextKey kUserName{.name = "UserName", .fallback = ""};
inline constexpr FlagKey kChampPayout{.name = "ChampPayout", .fallback = false};
inline constexpr DecimalKey kTotalTime{
    .name = "TotalTime", .fallback = 400, .lo = 0, .hi = 400, .family = {1, kTracks}};
// race::kNoLapRecorded (10000): no lap recorded on that track.
inline constexpr DecimalKey kBestLap{.name = "BestLap",
                                     .fallback = race::kNoLapRecorded,
                                     .lo = 0,
                                     .hi = race::kNoLapRecorded,
                                     .family = {1, kTracks}};
inline constexpr FlagKey kShowAds{.name = "ShowAds", .fallback = true};

// --- the keys that scenes write before they are read ---------------------------------------
// The race each track's best lap was set in, as its submission to the world board carries it
// (race/engine/lap_race_fields.hpp); empty for a lap set before races kept their controls.
inline constexpr TextKey kBestLapRace{.name = "BestLapRace", .fallback = "", .family = {1, kTracks}};
inline constexpr WholeKey kEngineUpgrade{
    .name = "EngineUpgrade", .fallback = 0, .lo = 0, .hi = 10, .step = 10};
inline constexpr WholeKey kTyreUpgrade{.name = "TyreUpgrade", .fallback = 0, .lo = 0, .hi = 10, .step = 10};
inline constexpr WholeKey kChampCar{.name = "ChampCar", .fallback = 1, .lo = 1, .hi = kCarsPerClass};
// The name the sign-up proposed: the service gives it again for an accepted empty name.
inline constexpr TextKey kProposedName{.name = "ProposedName", .fallback = ""};
inline constexpr TextKey kChampCarType{.name = "ChampCarType", .fallback = "", .choices = kClassCodes};
// kTracks + 1: every event is run.
inline constexpr WholeKey kChampTrack{.name = "ChampTrack", .fallback = 1, .lo = 1, .hi = kTracks + 1};
inline constexpr WholeKey kChampSession{.name = "ChampSession", .fallback = 2, .lo = 2, .hi = 2};
inline constexpr TextKey kChampHeats{.name = "ChampHeats", .fallback = ""};
inline constexpr WholeKey kChampPoints{
    .name = "ChampPoints", .fallback = 0, .lo = 0, .hi = kMostChampPoints, .family = {1, kCarsPerClass}};
inline constexpr TextKey kSingleResult{.name = "singleresult", .fallback = ""};
inline constexpr TextKey kMultiResult{.name = "multiresult", .fallback = ""};

// --- beside those: a race the player finished and its results screen has not paid yet ------
// (written at the finish, or at the service's answer to an upload, and cleared by the payment
// in the same save; see shell/unpaid_race.hpp)
inline constexpr std::array<std::string_view, 5> kPayingScreens{"", "results", "champresults", "multiresults",
                                                                "uploadcomplete"};
inline constexpr TextKey kUnpaidRace{.name = "UnpaidRace", .fallback = "", .choices = kPayingScreens};
inline constexpr TextKey kUnpaidClass{.name = "UnpaidClass", .fallback = "", .choices = kClassCodes};
inline constexpr FlagKey kUnpaidBestLap{.name = "UnpaidBestLap", .fallback = false};
inline constexpr FlagKey kUnpaidCreated{.name = "UnpaidCreated", .fallback = false};  // a race of one's own

// A balance after a payment: never past the most coins a balance holds.
constexpr double plusCoins(double balance, double paid) {
  return balance + paid < kMostCoins ? balance + paid : kMostCoins;
}

constexpr bool carOwnedAtStart(int car) {
  return car <= kCarsOwnedAtStart;
}

}  // namespace dh::keys

#pragma once
// The championship as the player profile holds it, and the two moments after its start that
// change it: the end of each event and the final payout. (The start, written when a car is
// confirmed, is rules::writeChampionshipStart in rules/championship_start.hpp.)
//
// Keys: "ChampMode" (set up; enables resuming), "ChampCarType" (class code), "ChampCar"
// (the player's car index), "ChampTrack" (current event 1..10, 11 when all are run),
// "ChampSession" (always 2), "ChampPoints1".."ChampPoints12", "ChampHeats" (the draw, the
// player's car first), "ChampNumbers" (race numbers by car index), "ChampPayout" (the
// final payout is made), "NoLapsChamp2" (laps of every championship race).
//
// API (namespace dh::champ):
//   readChampionship(profile)       every key above, read through their declarations
//   repairDraw(ctx, profile, c)     a broken draw of the current event drawn again
//   completeEvent(ctx, heat1)       decides heats 2 and 3, adds the points of all three heats,
//                                   stores a new draw and the next event; the caller saves
//                                   (together with the coins it pays)
//   payFinalOnce(profile)           the final payout, once per championship; saves
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "modes/champ/champ_rules.hpp"
#include "shell/profile.hpp"

namespace dh {
struct AppContext;
}

namespace dh::champ {

std::string pointsKey(int car);  // "ChampPoints" + car index, for tests

struct Championship {
  bool running = false;    // "ChampMode"
  std::string classCode;   // "ChampCarType"
  int car = 1;             // "ChampCar", 1 when absent or out of range
  int track = 1;           // "ChampTrack", 1 when absent or out of range
  std::vector<int> heats;  // "ChampHeats", as stored (empty when absent)
  Points points{};         // "ChampPoints" + 1..12, 0 when absent
  bool paidOut = false;    // "ChampPayout"

  bool complete() const { return track == kCompleteTrack; }
  // A current event with a usable draw: what the event and results screens need.
  bool hasEvent() const { return track >= 1 && track <= kEventCount && isValidDraw(heats, car); }
};

Championship readChampionship(const Profile& profile);

// A current event whose stored draw is broken (hand-edited) gets a new one, logged and stored
// (the caller saves), so the championship goes on: the player's car first, then the other
// cars of heat 1 when it has been raced (its finishing order), the rest in a random order.
void repairDraw(AppContext& ctx, Profile& profile, Championship& c, std::span<const int> heat1Order = {});

struct EventOutcome {
  int track = 0;             // the event just run
  std::vector<int> heat1;    // the driven heat in finishing order
  SimulatedHeats simulated;  // heats 2 and 3
  Points awarded{};          // points of this event by car index
};
// Nothing is changed (and nothing returned) when the profile holds no current event. Every
// random draw goes through ctx.randomInt, so a seeded run decides the same heats.
std::optional<EventOutcome> completeEvent(AppContext& ctx, std::span<const int> heat1Order);

// Pays the final payout for the player's rank when the championship is complete and not yet
// paid: stores "Coins" and "ChampPayout" together and saves. Returns the amount paid.
std::optional<int> payFinalOnce(Profile& profile);

}  // namespace dh::champ

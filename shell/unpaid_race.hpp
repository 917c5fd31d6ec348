#pragma once
// A race the player has finished is paid exactly once, whatever happens between its finish
// and its results screen (an advert that stays up, the game closed or killed): the race marks
// itself unpaid at the finish, in the save that stores its result, and the results screen
// clears the mark in the save that pays it. A start-up that finds the mark goes on to that
// results screen instead of the menu.
#include <optional>
#include <string>

#include "shell/profile.hpp"

namespace dh {

struct Globals;

struct UnpaidRace {
  std::string screen;     // "results" or "champresults"
  std::string classCode;  // CarTyper of the race
  bool newBestLap = false;
};

// The caller saves (with the race's result).
void markUnpaid(Profile& profile, const UnpaidRace& race);
// The caller saves (with the payment).
void markPaid(Profile& profile);
std::optional<UnpaidRace> unpaidRace(const Profile& profile);

// Start-up: the globals the results screen reads, as the race left them. Returns the screen.
std::string resumeUnpaidRace(Globals& globals, const UnpaidRace& race);

}  // namespace dh

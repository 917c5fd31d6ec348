#pragma once
// A race the player has finished is paid exactly once, whatever happens between its finish
// and its paying screen (an advert that stays up, the game closed or killed, the screen opened
// again): the race marks itself unpaid in the save that stores its result (an upload: in the
// save that keeps the service's answer), and the paying screen pays only against that mark,
// clearing it in the save that pays. A start-up that finds the mark goes on to that screen
// instead of the menu.
#include <optional>
#include <string>
#include <string_view>

#include "shell/profile.hpp"

namespace dh {

struct Globals;

struct UnpaidRace {
  std::string screen;     // "results", "champresults", "multiresults" or "uploadcomplete"
  std::string classCode;  // CarTyper of the race
  bool newBestLap = false;
  bool createdRace = false;  // an online race of one's own (CreateRace)
};

// The caller saves (with the race's result).
void markUnpaid(Profile& profile, const UnpaidRace& race);
std::optional<UnpaidRace> unpaidRace(const Profile& profile);

// The payment of the screen `screen`: `coins` are added when the race awaiting payment is that
// screen's, and the mark is cleared; the caller saves both at once. Returns whether it paid
// (false for a screen opened again, or with no race of its own awaiting payment).
bool payUnpaidRace(Profile& profile, std::string_view screen, double coins);

// Start-up: the globals the paying screen reads, as the race left them. Returns the screen.
std::string resumeUnpaidRace(Globals& globals, const UnpaidRace& race);

}  // namespace dh

/*
 * Keeps one unpaid race in four profile keys, with the screen name doubling as the mark: while it
 * is empty, nothing is owed. Marking again replaces the earlier race, paying needs a matching
 * screen, and resuming copies the race into the globals.
 */
#include "shell/unpaid_race.hpp"

#include "shell/globals.hpp"
#include "shell/profile_keys.hpp"
#include "shell/profile_keys_cars.hpp"

namespace dh {

void markUnpaid(Profile& profile, const UnpaidRace& race) {
  profile.set(keys::kUnpaidRace, race.screen);
  profile.set(keys::kUnpaidClass, race.classCode);
  profile.set(keys::kUnpaidBestLap, race.newBestLap);
  profile.set(keys::kUnpaidCreated, race.createdRace);
}

std::optional<UnpaidRace> unpaidRace(const Profile& profile) {
  UnpaidRace race{profile.text(keys::kUnpaidRace), profile.text(keys::kUnpaidClass),
                  profile.flag(keys::kUnpaidBestLap), profile.flag(keys::kUnpaidCreated)};
  if (race.screen.empty()) return std::nullopt;
  return race;
}

bool payUnpaidRace(Profile& profile, std::string_view screen, double coins) {
  const auto unpaid = unpaidRace(profile);
  if (!unpaid || unpaid->screen != screen) return false;
  profile.set(keys::kCoins, keys::plusCoins(profile.amount(keys::kCoins), coins));
  // Clearing the screen name is enough to end the debt: unpaidRace ignores the other three keys
  // without it.
  profile.set(keys::kUnpaidRace, "");
  return true;
}

std::string resumeUnpaidRace(Globals& globals, const UnpaidRace& race) {
  // For "multiresults" or "uploadcomplete" GameType keeps the value it already had.
  if (race.screen == "results" || race.screen == "champresults")
    globals.GameType = race.screen == "champresults" ? "Champ" : "Single";
  globals.CarTyper = race.classCode;
  globals.NewBestLap = race.newBestLap;
  globals.CreateRace = race.createdRace;
  globals.SceneToGo = race.screen;
  return race.screen;
}

}  // namespace dh

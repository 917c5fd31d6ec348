#include "shell/unpaid_race.hpp"

#include "shell/globals.hpp"

namespace dh {

void markUnpaid(Profile& profile, const UnpaidRace& race) {
  profile.set(keys::kUnpaidRace, race.screen);
  profile.set(keys::kUnpaidClass, race.classCode);
  profile.set(keys::kUnpaidBestLap, race.newBestLap);
}

void markPaid(Profile& profile) {
  profile.set(keys::kUnpaidRace, "");
}

std::optional<UnpaidRace> unpaidRace(const Profile& profile) {
  UnpaidRace race{profile.text(keys::kUnpaidRace), profile.text(keys::kUnpaidClass),
                  profile.flag(keys::kUnpaidBestLap)};
  if (race.screen.empty()) return std::nullopt;
  return race;
}

std::string resumeUnpaidRace(Globals& globals, const UnpaidRace& race) {
  globals.GameType = race.screen == "champresults" ? "Champ" : "Single";
  globals.CarTyper = race.classCode;
  globals.NewBestLap = race.newBestLap;
  globals.SceneToGo = race.screen;
  return race.screen;
}

}  // namespace dh

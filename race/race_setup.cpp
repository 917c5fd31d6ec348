/*
 * Turns the stored profile into the plain settings a race is built from. Every value is read
 * through its key's declaration, which supplies the entry's name and interprets what was found.
 * The game type decides which keys give laps, track, class and car; the remaining keys are shared.
 * A ghost race takes a single race's settings and then replaces laps and car.
 */
#include "race/race_setup.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "log/log.hpp"
#include "race/data/game_counts.hpp"
#include "race/data/track_data.hpp"
#include "shell/profile_keys.hpp"
#include "shell/profile_keys_cars.hpp"
#include "shell/profile_keys_champ.hpp"
#include "shell/profile_keys_tracks.hpp"

namespace dh::race {
namespace {

// The pause panel's camera button stores 1 to kCameraCount, so a count changed on one side alone
// has to stop the build.
static_assert(keys::kTracks == kTracks && keys::kCamera.hi == kCameraCount,
              "the profile's ranges are the race's");

// A key of the profile (a family member by its index) through its declaration.
template <typename Key>
auto read(const ProfileReader& profile, const Key& key, int index = 0) {
  const std::string name = keys::keyName(key, index);
  // A reader with no function set counts as a profile that lacks the key.
  return keys::read(key, name, profile.value ? profile.value(name) : std::nullopt);
}

int whole(const ProfileReader& profile, const keys::WholeKey& key, int index = 0) {
  return static_cast<int>(read(profile, key, index));
}

}  // namespace

RaceSettings readRaceSettings(const ProfileReader& profile, std::string_view gameType,
                              std::string_view carTyper) {
  RaceSettings s;
  s.championship = gameType == "Champ";
  if (s.championship) {
    s.laps = whole(profile, keys::kNoLapsChamp2);
    // read as the championship screens read it; 11 (all run) has no track to race: the last
    s.track = std::min(whole(profile, keys::kChampTrack), kTracks);
    s.carClass = &carClassByCode(read(profile, keys::kChampCarType));
    s.playerCar = whole(profile, keys::kChampCar);
    s.champHeats = read(profile, keys::kChampHeats);
  } else {
    s.laps = whole(profile, keys::kNoLapsSingle);
    s.track = whole(profile, keys::kTrackID);
    s.carClass = &carClassByCode(carTyper);
    // The current car is kept per class, so the class must be resolved first.
    s.playerCar = whole(profile, keys::kCurrentCar, s.carClass->index);
  }
  s.engineUpgrade = whole(profile, keys::kEngineUpgrade);
  s.tyreUpgrade = whole(profile, keys::kTyreUpgrade);
  s.difficulty = whole(profile, keys::kDifficulty);
  s.camera = whole(profile, keys::kCamera);
  s.butConfig = whole(profile, keys::kButConfig);
  s.soundOn = read(profile, keys::kSoundOn);
  s.vibeOn = read(profile, keys::kVibeOn);
  s.showAds = read(profile, keys::kShowAds);
  // Needs the final track: a championship value of 11 is 10 by now, so track 10's record is read.
  s.storedBestLap = read(profile, keys::kBestLap, s.track);
  return s;
}

RaceSettings readGhostRaceSettings(const ProfileReader& profile) {
  const int classIndex = whole(profile, keys::kMultiCarType);
  RaceSettings s = readRaceSettings(profile, "Single", carClassByIndex(classIndex).code);
  // Laps and car are overwritten only after the single-race read, which would otherwise put its
  // own values back.
  s.laps = kGhostRaceLaps;
  s.playerCar = whole(profile, keys::kMultiCar);
  return s;
}

}  // namespace dh::race

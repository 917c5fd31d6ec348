#pragma once
// The race settings read from the profile, with out-of-range values brought back to the
// nearest valid one, and the race's setup made from them.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/store_value.hpp"
#include "race/engine/grid.hpp"
#include "race/engine/race_counts.hpp"
#include "race/engine/race_world.hpp"
#include "race/rules/car_classes.hpp"
#include "race/rules/lap_records.hpp"

namespace dh::race {

// Read access to the profile: what a key holds, nullopt when absent. The settings are read
// from it through the profile's key declarations, as every scene reads them.
struct ProfileReader {
  std::function<std::optional<StoreValue>(std::string_view)> value;
};

struct RaceSettings {
  bool championship = false;
  int laps = 5;
  int track = 1;
  const CarClass* carClass = &sprintCars();
  int playerCar = 1;
  int engineUpgrade = 0;
  int tyreUpgrade = 0;
  int difficulty = 2;
  int camera = 2;
  int butConfig = 1;  // 1 and 2 as read; every other value is layout 3
  bool soundOn = true;
  bool vibeOn = true;
  bool showAds = true;
  double storedBestLap = kNoLapRecorded;  // "BestLap" + track
  std::string champHeats;
};

// Reads the settings of the race. `gameType` is the global GameType ("Champ" for a
// championship) and `carTyper` the class code of a single race. Every value outside its range,
// or of another kind, falls back to the nearest valid value (or the key's fallback) and logs
// one line.
RaceSettings readRaceSettings(const ProfileReader& profile, std::string_view gameType,
                              std::string_view carTyper);

// The ghost race's settings: always 10 laps, the track "TrackID", the car "MultiCar" of the
// class "MultiCarType" (class index 1 to 4); everything else as a single race. GameType plays
// no part.
inline constexpr int kGhostRaceLaps = 10;
RaceSettings readGhostRaceSettings(const ProfileReader& profile);

// The setup of a race from its settings: everything but the field (the grid and the opponents'
// upgrades, or the ghost) and the seed, which the race scene draws.
inline RaceSetup setupFrom(const RaceSettings& s) {
  RaceSetup setup;
  setup.track = s.track;
  setup.laps = s.laps;
  setup.carClass = s.carClass;
  setup.playerEngineUpgrade = s.engineUpgrade;
  setup.playerTyreUpgrade = s.tyreUpgrade;
  setup.difficulty = s.difficulty;
  setup.butConfig = s.butConfig;
  setup.storedBestLap = s.storedBestLap;
  return setup;
}

}  // namespace dh::race

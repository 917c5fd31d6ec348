#pragma once
// Who races where: the race settings read from the profile (with out-of-range values brought
// back to the nearest valid one), and the start grid of a single race or a championship event.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/store_value.hpp"
#include "race/rules/car_classes.hpp"
#include "race/race_counts.hpp"

namespace dh::race {

// Uniform whole numbers from lo to hi inclusive (the game's seeded random source).
using RandomInt = std::function<int(int lo, int hi)>;

// Read access to the profile: what a key holds, nullopt when absent. The settings are read
// from it through the profile's key declarations, as every scene reads them.
struct ProfileReader {
  std::function<std::optional<StoreValue>(std::string_view)> value;
};

struct RaceSettings {
  bool championship = false;
  int laps = 5;
  int track = 1;
  const CarClass* carClass = &kCarClasses[3];
  int playerCar = 1;
  int engineUpgrade = 0;
  int tyreUpgrade = 0;
  int difficulty = 2;
  int camera = 2;
  int butConfig = 1;  // 1 and 2 as read; every other value is layout 3
  bool soundOn = true;
  bool vibeOn = true;
  bool showAds = true;
  double storedBestLap = 10000;  // "BestLap" + track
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

struct GridEntry {
  int carIndex = 1;
  int slot = 1;  // 1 to kFieldSize
};

struct Grid {
  GridEntry player;
  std::array<GridEntry, kOpponentCount> opponents;  // opponents 1, 2, 3 in creation order
};

// Single race: three other car indexes drawn without repetition, the player's slot drawn
// from 1 to 4; opponent i takes slot i, the one whose number is the player's slot takes 4.
Grid drawSingleGrid(int playerCar, const RandomInt& random);

// Championship: the first four entries of "ChampHeats" are the grid from slot 1 to slot 4;
// the player's car index gives the player's slot, the other three in order are the opponents.
// A text that does not hold four distinct car indexes including the player's gives nullopt.
std::optional<Grid> championshipGrid(std::string_view champHeats, int playerCar);

}  // namespace dh::race

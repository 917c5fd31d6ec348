#include "race/race_setup.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/log/log.hpp"
#include "race/data/track_data.hpp"

namespace dh::race {
namespace {

// A whole number in [lo, hi]; absent gives the fallback silently, anything else outside the
// range (or not whole) the nearest valid value with a log line.
int wholeInRange(const ProfileReader& profile, std::string_view key, int lo, int hi, int fallback) {
  const std::optional<double> v = profile.number ? profile.number(key) : std::nullopt;
  if (!v) return fallback;
  if (std::isnan(*v)) {
    log::warn("race", key, " is not a number; using ", fallback);
    return fallback;
  }
  const double nearest = std::clamp(std::round(*v), static_cast<double>(lo), static_cast<double>(hi));
  if (nearest != *v) log::warn("race", key, " ", *v, " is out of range; using ", nearest);
  return static_cast<int>(nearest);
}

int upgrade(const ProfileReader& profile, std::string_view key) {
  const std::optional<double> v = profile.number ? profile.number(key) : std::nullopt;
  if (!v || *v == 0 || *v == 10) return v ? static_cast<int>(*v) : 0;
  const int nearest = !std::isnan(*v) && *v >= 5 ? 10 : 0;
  log::warn("race", key, " ", *v, " is not 0 or 10; using ", nearest);
  return nearest;
}

bool flag(const ProfileReader& profile, std::string_view key, bool fallback) {
  const std::optional<bool> v = profile.boolean ? profile.boolean(key) : std::nullopt;
  return v.value_or(fallback);
}

}  // namespace

RaceSettings readRaceSettings(const ProfileReader& profile, std::string_view gameType,
                              std::string_view carTyper) {
  RaceSettings s;
  s.championship = gameType == "Champ";
  if (s.championship) {
    s.laps = wholeInRange(profile, "NoLapsChamp2", 3, 30, 5);
    s.track = wholeInRange(profile, "ChampTrack", 1, trackdata::kTrackCount, 1);
    const std::optional<std::string> code = profile.text ? profile.text("ChampCarType") : std::nullopt;
    s.carClass = &carClassByCode(code.value_or(""));
    s.playerCar = wholeInRange(profile, "ChampCar", 1, kCarsPerClass, 1);
    s.champHeats = profile.text ? profile.text("ChampHeats").value_or("") : "";
  } else {
    s.laps = wholeInRange(profile, "NoLapsSingle", 3, 30, 5);
    s.track = wholeInRange(profile, "TrackID", 1, trackdata::kTrackCount, 1);
    s.carClass = &carClassByCode(carTyper);
    s.playerCar =
        wholeInRange(profile, "CurrentCar" + std::to_string(s.carClass->index), 1, kCarsPerClass, 1);
  }
  s.engineUpgrade = upgrade(profile, "EngineUpgrade");
  s.tyreUpgrade = upgrade(profile, "TyreUpgrade");
  s.difficulty = wholeInRange(profile, "Difficulty", 1, 3, 2);
  s.camera = wholeInRange(profile, "Camera", 1, 3, 2);
  // every value but 1 and 2 means the third layout, so no value is out of range
  const std::optional<double> layout = profile.number ? profile.number("ButConfig") : std::nullopt;
  s.butConfig = !layout ? 1 : *layout == 1 ? 1 : *layout == 2 ? 2 : 3;
  s.soundOn = flag(profile, "SoundOn", true);
  s.vibeOn = flag(profile, "VibeOn", true);
  s.showAds = flag(profile, "ShowAds", true);
  const std::optional<double> best =
      profile.number ? profile.number("BestLap" + std::to_string(s.track)) : std::nullopt;
  s.storedBestLap = best && !std::isnan(*best) ? *best : 10000;
  return s;
}

RaceSettings readGhostRaceSettings(const ProfileReader& profile) {
  const int classIndex = wholeInRange(profile, "MultiCarType", 1, 4, 4);
  RaceSettings s = readRaceSettings(profile, "Single", carClassByIndex(classIndex).code);
  s.laps = kGhostRaceLaps;
  s.playerCar = wholeInRange(profile, "MultiCar", 1, kCarsPerClass, 1);
  return s;
}

Grid drawSingleGrid(int playerCar, const RandomInt& random) {
  std::vector<int> remaining;
  for (int car = 1; car <= kCarsPerClass; ++car) {
    if (car != playerCar) remaining.push_back(car);
  }
  Grid grid;
  for (auto& op : grid.opponents) {
    const int pick = random(0, static_cast<int>(remaining.size()) - 1);
    op.carIndex = remaining[static_cast<std::size_t>(pick)];
    remaining.erase(remaining.begin() + pick);
  }
  grid.player = {playerCar, random(1, 4)};
  for (int i = 0; i < 3; ++i) grid.opponents[i].slot = (i + 1 == grid.player.slot) ? 4 : i + 1;
  return grid;
}

std::optional<Grid> championshipGrid(std::string_view champHeats, int playerCar) {
  std::vector<int> entries;
  std::size_t start = 0;
  while (entries.size() < 4 && start <= champHeats.size()) {
    const std::size_t comma = std::min(champHeats.find(',', start), champHeats.size());
    const std::string_view item = champHeats.substr(start, comma - start);
    int car = 0;
    const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), car);
    if (ec != std::errc{} || end != item.data() + item.size() || !isCarIndex(car)) return std::nullopt;
    if (std::find(entries.begin(), entries.end(), car) != entries.end()) return std::nullopt;
    entries.push_back(car);
    start = comma + 1;
  }
  if (entries.size() < 4 || std::find(entries.begin(), entries.end(), playerCar) == entries.end()) {
    return std::nullopt;
  }
  Grid grid;
  int next = 0;
  for (int slot = 1; slot <= 4; ++slot) {
    const int car = entries[static_cast<std::size_t>(slot - 1)];
    if (car == playerCar) {
      grid.player = {car, slot};
    } else {
      grid.opponents[static_cast<std::size_t>(next++)] = {car, slot};
    }
  }
  return grid;
}

}  // namespace dh::race

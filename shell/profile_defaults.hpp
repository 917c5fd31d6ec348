#pragma once
// The profile's first values. Each group is written only when its trigger key is absent, so
// a group is written once, on the first launch (or after its trigger key is lost), and never
// overwrites what the player has earned.
#include <array>
#include <string_view>
#include <variant>

#include "shell/profile.hpp"
#include "shell/profile_keys.hpp"
#include "shell/profile_keys_cars.hpp"
#include "shell/profile_keys_champ.hpp"
#include "shell/profile_keys_online.hpp"
#include "shell/profile_keys_tracks.hpp"

namespace dh {

struct DefaultValue {
  enum class Kind { Number, Boolean, Text } kind;
  double number = 0;
  bool boolean = false;
  std::string_view text = {};
};

// One key, or a family: `key` followed by first..last. Its value is the key's declared one.
struct DefaultEntry {
  std::string_view key;
  DefaultValue value;
  int first = 0, last = 0;  // 0, 0: a single key
};
constexpr DefaultEntry entry(const keys::WholeKey& k) {
  return {k.name, {DefaultValue::Kind::Number, k.fallback}, k.family.first, k.family.last};
}
constexpr DefaultEntry entry(const keys::DecimalKey& k) {
  return {k.name, {DefaultValue::Kind::Number, k.fallback}, k.family.first, k.family.last};
}
constexpr DefaultEntry entry(const keys::FlagKey& k) {
  return {k.name, {DefaultValue::Kind::Boolean, 0, k.fallback}, k.family.first, k.family.last};
}
constexpr DefaultEntry entry(const keys::TextKey& k) {
  return {k.name, {DefaultValue::Kind::Text, 0, false, k.fallback}, k.family.first, k.family.last};
}

// A trigger key and the keys written with it (the places after the last are left empty).
struct DefaultGroup {
  std::string_view trigger;
  std::array<DefaultEntry, 3> entries;
};

// In the order start-up writes them. The "Cars" family is written apart (below): cars 1
// and 2 of every class are owned from the start.
inline constexpr auto kDefaultGroups = std::to_array<DefaultGroup>({
    {"TotalTime1", {{entry(keys::kTotalTime)}}},
    {"ChampPayout", {{entry(keys::kChampPayout)}}},
    {"ButConfig", {{entry(keys::kButConfig)}}},
    {"MultiCarType", {{entry(keys::kMultiTrack), entry(keys::kMultiCarType), entry(keys::kMultiCar)}}},
    {"UserID", {{entry(keys::kUserID), entry(keys::kUserName)}}},
    {"Camera", {{entry(keys::kCamera)}}},
    {"ChampNumbers", {{entry(keys::kChampNumbers)}}},
    {"NoLapsChamp1", {{entry(keys::kNoLapsChamp1), entry(keys::kNoLapsChamp2)}}},
    {"ChampMode", {{entry(keys::kChampMode)}}},
    {"CarNumber", {{entry(keys::kCarNumber)}}},
    {"TrackID", {{entry(keys::kTrackID)}}},
    {"Difficulty", {{entry(keys::kDifficulty)}}},
    {"NoLapsSingle", {{entry(keys::kNoLapsSingle)}}},
    {"NoOppSingle", {{entry(keys::kNoOppSingle)}}},
    {"BestLap1", {{entry(keys::kBestLap)}}},
    {"CurrentCar1", {{entry(keys::kCurrentCar)}}},
    {"SoundOn", {{entry(keys::kSoundOn), entry(keys::kVibeOn), entry(keys::kCoins)}}},
    {"ShowAds", {{entry(keys::kShowAds)}}},
});

inline constexpr std::string_view kCarsTrigger = "Cars11";

// Writes every group whose trigger key is absent. Returns how many keys were written.
int writeMissingDefaults(Profile& profile);

}  // namespace dh

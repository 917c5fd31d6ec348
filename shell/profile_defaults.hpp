#pragma once
// The profile's first values. Each group is written only when its trigger key is absent, so
// a group is written once, on the first launch (or after its trigger key is lost), and never
// overwrites what the player has earned.
#include <array>
#include <string_view>
#include <variant>

#include "shell/profile.hpp"
#include "shell/profile_keys.hpp"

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

struct DefaultGroup {
  std::string_view trigger;
  std::array<DefaultEntry, 3> entries;
  int count;
};

// In the order start-up writes them. The "Cars" family is written apart (below): cars 1
// and 2 of every class are owned from the start.
inline constexpr std::array<DefaultGroup, 18> kDefaultGroups{{
    {"TotalTime1", {{entry(keys::kTotalTime)}}, 1},
    {"ChampPayout", {{entry(keys::kChampPayout)}}, 1},
    {"ButConfig", {{entry(keys::kButConfig)}}, 1},
    {"MultiCarType", {{entry(keys::kMultiTrack), entry(keys::kMultiCarType), entry(keys::kMultiCar)}}, 3},
    {"UserID", {{entry(keys::kUserID), entry(keys::kUserName)}}, 2},
    {"Camera", {{entry(keys::kCamera)}}, 1},
    {"ChampNumbers", {{entry(keys::kChampNumbers)}}, 1},
    {"NoLapsChamp1", {{entry(keys::kNoLapsChamp1), entry(keys::kNoLapsChamp2)}}, 2},
    {"ChampMode", {{entry(keys::kChampMode)}}, 1},
    {"CarNumber", {{entry(keys::kCarNumber)}}, 1},
    {"TrackID", {{entry(keys::kTrackID)}}, 1},
    {"Difficulty", {{entry(keys::kDifficulty)}}, 1},
    {"NoLapsSingle", {{entry(keys::kNoLapsSingle)}}, 1},
    {"NoOppSingle", {{entry(keys::kNoOppSingle)}}, 1},
    {"BestLap1", {{entry(keys::kBestLap)}}, 1},
    {"CurrentCar1", {{entry(keys::kCurrentCar)}}, 1},
    {"SoundOn", {{entry(keys::kSoundOn), entry(keys::kVibeOn), entry(keys::kCoins)}}, 3},
    {"ShowAds", {{entry(keys::kShowAds)}}, 1},
}};
static_assert(kDefaultGroups.size() == 18, "eighteen groups besides the cars");

inline constexpr std::string_view kCarsTrigger = "Cars11";

// Writes every group whose trigger key is absent. Returns how many keys were written.
int writeMissingDefaults(Profile& profile);

}  // namespace dh

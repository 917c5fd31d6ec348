#pragma once
// The profile's first values. Each group is written only when its trigger key is absent, so
// a group is written once, on the first launch (or after its trigger key is lost), and never
// overwrites what the player has earned.
#include <array>
#include <string_view>
#include <variant>

#include "shell/profile.hpp"

namespace dh {

struct DefaultValue {
  enum class Kind { Number, Boolean, Text } kind;
  double number = 0;
  bool boolean = false;
  std::string_view text = {};
};
constexpr DefaultValue num(double v) {
  return {DefaultValue::Kind::Number, v};
}
constexpr DefaultValue yes() {
  return {DefaultValue::Kind::Boolean, 0, true};
}
constexpr DefaultValue no() {
  return {DefaultValue::Kind::Boolean, 0, false};
}
constexpr DefaultValue emptyText() {
  return {DefaultValue::Kind::Text, 0, false, ""};
}

// One key, or a family: `prefix` followed by first..last.
struct DefaultEntry {
  std::string_view key;
  DefaultValue value;
  int first = 0, last = 0;  // 0, 0: a single key
};

struct DefaultGroup {
  std::string_view trigger;
  std::array<DefaultEntry, 3> entries;
  int count;
};

// In the order start-up writes them. The "Cars" family is written apart (below): cars 1
// and 2 of every class are owned from the start.
inline constexpr std::array<DefaultGroup, 18> kDefaultGroups{{
    {"TotalTime1", {{{"TotalTime", num(400), 1, 10}}}, 1},
    {"ChampPayout", {{{"ChampPayout", no()}}}, 1},
    {"ButConfig", {{{"ButConfig", num(1)}}}, 1},
    {"MultiCarType", {{{"MultiTrack", num(1)}, {"MultiCarType", num(4)}, {"MultiCar", num(1)}}}, 3},
    {"UserID", {{{"UserID", num(0)}, {"UserName", emptyText()}}}, 2},
    {"Camera", {{{"Camera", num(2)}}}, 1},
    {"ChampNumbers", {{{"ChampNumbers", emptyText()}}}, 1},
    {"NoLapsChamp1", {{{"NoLapsChamp1", num(5)}, {"NoLapsChamp2", num(5)}}}, 2},
    {"ChampMode", {{{"ChampMode", no()}}}, 1},
    {"CarNumber", {{{"CarNumber", num(1)}}}, 1},
    {"TrackID", {{{"TrackID", num(1)}}}, 1},
    {"Difficulty", {{{"Difficulty", num(2)}}}, 1},
    {"NoLapsSingle", {{{"NoLapsSingle", num(5)}}}, 1},
    {"NoOppSingle", {{{"NoOppSingle", num(7)}}}, 1},
    {"BestLap1", {{{"BestLap", num(10000), 1, 10}}}, 1},
    {"CurrentCar1", {{{"CurrentCar", num(1), 1, 4}}}, 1},
    {"SoundOn", {{{"SoundOn", yes()}, {"VibeOn", yes()}, {"Coins", num(0)}}}, 3},
    {"ShowAds", {{{"ShowAds", yes()}}}, 1},
}};
static_assert(kDefaultGroups.size() == 18, "eighteen groups besides the cars");

inline constexpr std::string_view kCarsTrigger = "Cars11";
inline constexpr int kClassCount = 4;
inline constexpr int kCarsPerClass = 12;
inline constexpr int kCarsOwnedAtStart = 2;  // car indexes 1 and 2 of every class

// Writes every group whose trigger key is absent. Returns how many keys were written.
int writeMissingDefaults(Profile& profile);

}  // namespace dh

#pragma once
// The kinds of the player profile's keys (a whole number, a decimal, a flag, a text, alone or as
// a numbered family) and how a stored value is read back through its key. The keys themselves
// are declared by area in shell/profile_keys*.hpp; the profile's own reads and writes need only these.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/store/store_value.hpp"

namespace dh::keys {

// A family of keys: the name followed by a decimal number ("BestLap" 1 to 10), or by two
// ("Cars" + class index 1 to 4 + car index 1 to 12). 0, 0: a single key.
struct Family {
  int first = 0, last = 0;
  int secondFirst = 0, secondLast = 0;
};

// A whole number from lo to hi, a multiple of step.
struct WholeKey {
  std::string_view name;
  double fallback;
  double lo, hi;
  double step = 1;
  // Set: every value that is not a valid one (also of another kind) reads as this, silently
  // when it is a number ("ButConfig": anything but 1 and 2 is the third layout).
  std::optional<double> otherwise = std::nullopt;
  Family family = {};
};

// A number with decimals from lo to hi (times in seconds).
struct DecimalKey {
  std::string_view name;
  double fallback;
  double lo, hi;
  Family family = {};
};

struct FlagKey {
  std::string_view name;
  bool fallback;
  Family family = {};
};

// A text; with choices, only those (anything else reads as the fallback).
struct TextKey {
  std::string_view name;
  std::string_view fallback;
  std::span<const std::string_view> choices = {};
  Family family = {};
};

// The key of a family member: keyName(kBestLap, 7) is "BestLap7", keyName(kCars, 2, 11) "Cars211".
template <typename Key>
std::string keyName(const Key& key, int index = 0, int second = 0) {
  std::string name(key.name);
  if (key.family.first != 0) name += std::to_string(index);
  if (key.family.secondFirst != 0) name += std::to_string(second);
  return name;
}

}  // namespace dh::keys

namespace dh::keys {

// --- reading ------------------------------------------------------------------------------

using Stored = std::optional<StoreValue>;

// The value of a key as the game uses it, from what the profile holds under `name` (the key's
// name, or a family member's). Absent gives the fallback silently; a value of another kind,
// NaN, or outside the valid values gives the fallback or the nearest valid value with one
// log line naming the key, what it held and what is used instead.
double read(const WholeKey& key, std::string_view name, const Stored& stored);
double read(const DecimalKey& key, std::string_view name, const Stored& stored);
bool read(const FlagKey& key, std::string_view name, const Stored& stored);
std::string read(const TextKey& key, std::string_view name, const Stored& stored);

}  // namespace dh::keys

/*
 * Gives a profile its first values by walking kDefaultGroups in order and testing each trigger
 * key, counting every key set; save is not called here, so that is left to the caller.
 */
#include "shell/profile_defaults.hpp"

#include <string>

namespace dh {

namespace {
StoreValue toStore(const DefaultValue& v) {
  switch (v.kind) {
    case DefaultValue::Kind::Number:
      return v.number;
    case DefaultValue::Kind::Boolean:
      return v.boolean;
    case DefaultValue::Kind::Text:
      return std::string(v.text);
  }
  return 0.0;
}

// The class is the first index and the car the second: car 11 of class 2 is "Cars211".
int writeCars(Profile& p) {
  int n = 0;
  for (int car = 1; car <= keys::kCarsPerClass; ++car)
    for (int cls = 1; cls <= keys::kClasses; ++cls, ++n)
      p.set(keys::kCars, keys::carOwnedAtStart(car), cls, car);
  return n;
}
}  // namespace

int writeMissingDefaults(Profile& profile) {
  int written = 0;
  for (const auto& group : kDefaultGroups) {
    // The cars come after "NoOppSingle", where start-up has always written them.
    if (group.trigger == "BestLap1" && !profile.has(std::string(kCarsTrigger))) written += writeCars(profile);
    // Tested after the cars, so a profile that has "BestLap1" but lacks "Cars11" still gets its
    // cars.
    if (profile.has(std::string(group.trigger))) continue;
    for (const DefaultEntry& e : group.entries) {
      // Places a group leaves unfilled have an empty key.
      if (e.key.empty()) continue;
      if (e.first == 0) {
        profile.set(std::string(e.key), toStore(e.value));
        ++written;
      } else {
        for (int k = e.first; k <= e.last; ++k, ++written)
          profile.set(std::string(e.key) + std::to_string(k), toStore(e.value));
      }
    }
  }
  return written;
}

}  // namespace dh

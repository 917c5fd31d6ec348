/*
 * Turns a stored profile value into one the game can use, by the rules of the key it belongs to.
 * Each read() gives the fallback silently when nothing is stored, then checks the kind, then the
 * range or the choices. A value refused for its kind, range or choices goes through replaced(),
 * which logs it and hands back the replacement; nothing here writes the profile.
 */
#include "shell/profile_key_types.hpp"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "log/log.hpp"

namespace dh::keys {
namespace {

std::string describe(const StoreValue& v) {
  if (const auto* d = std::get_if<double>(&v)) {
    std::ostringstream s;
    s << *d;
    return "the number " + s.str();
  }
  if (const auto* b = std::get_if<bool>(&v)) return std::string("the boolean ") + (*b ? "true" : "false");
  return "the text \"" + std::get<std::string>(v) + "\"";
}

// Returns `used` so that a caller can log and return in one statement. Fixed notation keeps a
// large balance from printing as 9.0072e+15.
template <typename Value>
Value replaced(std::string_view name, const StoreValue& held, const char* why, const Value& used) {
  std::ostringstream u;
  if constexpr (std::is_same_v<Value, bool>)
    u << (used ? "true" : "false");
  else if constexpr (std::is_same_v<Value, std::string>)
    u << '"' << used << '"';
  else
    u << std::fixed << std::setprecision(used == std::floor(used) ? 0 : 2) << used;
  log::warn("profile", name, " holds ", describe(held), ", ", why, "; using ", u.str());
  return used;
}

}  // namespace

double read(const WholeKey& key, std::string_view name, const Stored& stored) {
  if (!stored) return key.fallback;
  const double* v = std::get_if<double>(&*stored);
  const double notValid = key.otherwise.value_or(key.fallback);
  if (!v) return replaced(name, *stored, "not a number", notValid);
  // Tested before the rounding: a NaN would come out of it still a NaN.
  if (std::isnan(*v)) return replaced(name, *stored, "not a number", notValid);
  if (key.otherwise) {
    // For kButConfig (1 to 2, otherwise 3), 1 reads as 1 and 7 as 3.
    const bool valid = *v >= key.lo && *v <= key.hi && std::fmod(*v - key.lo, key.step) == 0;
    return valid ? *v : *key.otherwise;  // every other number has its meaning: no fault
  }
  // Rounds to a multiple of the step, then clamps: with step 10 and range 0 to 10, 7 becomes 10,
  // and 17 becomes 20, then 10.
  const double nearest = std::clamp(std::round(*v / key.step) * key.step, key.lo, key.hi);
  if (nearest != *v) return replaced(name, *stored, "out of range", nearest);
  return nearest;
}

double read(const DecimalKey& key, std::string_view name, const Stored& stored) {
  if (!stored) return key.fallback;
  const double* v = std::get_if<double>(&*stored);
  if (!v || std::isnan(*v)) return replaced(name, *stored, "not a number", key.fallback);
  const double nearest = std::clamp(*v, key.lo, key.hi);
  if (nearest != *v) return replaced(name, *stored, "out of range", nearest);
  return nearest;
}

bool read(const FlagKey& key, std::string_view name, const Stored& stored) {
  if (!stored) return key.fallback;
  if (const bool* b = std::get_if<bool>(&*stored)) return *b;
  return replaced(name, *stored, "not a boolean", key.fallback);
}

std::string read(const TextKey& key, std::string_view name, const Stored& stored) {
  if (!stored) return std::string(key.fallback);
  const std::string* t = std::get_if<std::string>(&*stored);
  if (!t) return replaced(name, *stored, "not a text", std::string(key.fallback));
  // A key without choices takes any text.
  if (!key.choices.empty() && std::find(key.choices.begin(), key.choices.end(), *t) == key.choices.end())
    return replaced(name, *stored, "not one of its values", std::string(key.fallback));
  return *t;
}

}  // namespace dh::keys

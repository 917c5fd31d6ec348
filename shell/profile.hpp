#pragma once
// The player profile: the key-value box "scores" with typed reads. Every scene stores a
// changed value and saves at once.
#include <optional>
#include <string>

#include "platform/store/key_value_store.hpp"

namespace dh {

inline constexpr const char* kProfileBox = "scores";

class Profile {
 public:
  explicit Profile(KeyValueBox& box) : box_(box) {}

  std::optional<StoreValue> get(const std::string& key) const { return box_.get(key); }
  bool has(const std::string& key) const { return box_.get(key).has_value(); }
  // Typed reads: the value when the key holds that type, otherwise nothing.
  std::optional<double> number(const std::string& key) const;
  std::optional<bool> flag(const std::string& key) const;
  std::optional<std::string> text(const std::string& key) const;
  // Typed reads with a fallback for absent keys or keys of another type.
  double number(const std::string& key, double fallback) const { return number(key).value_or(fallback); }
  bool flag(const std::string& key, bool fallback) const { return flag(key).value_or(fallback); }

  void set(const std::string& key, StoreValue value) { box_.set(key, std::move(value)); }
  void setNumber(const std::string& key, double v) { box_.set(key, v); }
  void setFlag(const std::string& key, bool v) { box_.set(key, v); }
  void setText(const std::string& key, const std::string& v) { box_.set(key, v); }
  bool save() { return box_.save(); }

  KeyValueBox& box() { return box_; }

 private:
  KeyValueBox& box_;
};

// "number 5", "boolean true", "text \"7,3\"" or "absent", as the runner prints values.
std::string describeValue(const std::optional<StoreValue>& value);

}  // namespace dh

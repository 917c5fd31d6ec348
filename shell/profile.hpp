#pragma once
// The player profile: the key-value box "scores". The game reads and writes it through the
// key declarations of profile_keys*.hpp (profile.whole(keys::kDifficulty)), which bring every
// hand-edited value back to a valid one. Every scene stores a changed value and saves at once.
#include <optional>
#include <string>

#include "platform/store/key_value_store.hpp"
#include "shell/profile_key_types.hpp"

namespace dh {

inline constexpr const char* kProfileBox = "scores";

class Profile {
 public:
  explicit Profile(KeyValueBox& box) : box_(box) {}

  // --- through the declarations: what the game uses -------------------------------------
  // A whole number that fits an int (every key but "Coins" and "UserID").
  int whole(const keys::WholeKey& key, int index = 0, int second = 0) const {
    return static_cast<int>(amount(key, index, second));
  }
  // A whole number as a double, exact up to 2^53 ("Coins", "UserID").
  double amount(const keys::WholeKey& key, int index = 0, int second = 0) const {
    return read(key, index, second);
  }
  double decimal(const keys::DecimalKey& key, int index = 0) const { return read(key, index, 0); }
  bool flag(const keys::FlagKey& key, int index = 0, int second = 0) const {
    return read(key, index, second);
  }
  std::string text(const keys::TextKey& key, int index = 0) const { return read(key, index, 0); }

  void set(const keys::WholeKey& key, double v, int index = 0, int second = 0) {
    box_.set(keys::keyName(key, index, second), v);
  }
  void set(const keys::DecimalKey& key, double v, int index = 0) { box_.set(keys::keyName(key, index), v); }
  void set(const keys::FlagKey& key, bool v, int index = 0, int second = 0) {
    box_.set(keys::keyName(key, index, second), v);
  }
  void set(const keys::TextKey& key, const std::string& v, int index = 0) {
    box_.set(keys::keyName(key, index), v);
  }

  // --- what is stored, unchecked: for start-up's defaults, the runner and tests --------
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
  template <typename Key>
  decltype(keys::read(std::declval<const Key&>(), std::string_view(), keys::Stored())) read(
      const Key& key, int index, int second) const {
    const std::string name = keys::keyName(key, index, second);
    return keys::read(key, name, box_.get(name));
  }
  KeyValueBox& box_;
};

// "number 5", "boolean true", "text \"7,3\"" or "absent", as the runner prints values.
std::string describeValue(const std::optional<StoreValue>& value);

}  // namespace dh

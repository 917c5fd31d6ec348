/*
 * Reads the profile box by raw key and prints stored values. A read gives a value only when the
 * key exists and holds exactly that type; nothing is converted, so a number stored as text is
 * absent to number().
 */
#include "shell/profile.hpp"

#include "shell/shared_functions.hpp"

namespace dh {

std::optional<double> Profile::number(const std::string& key) const {
  auto v = box_.get(key);
  if (v && std::holds_alternative<double>(*v)) return std::get<double>(*v);
  return std::nullopt;
}

std::optional<bool> Profile::flag(const std::string& key) const {
  auto v = box_.get(key);
  if (v && std::holds_alternative<bool>(*v)) return std::get<bool>(*v);
  return std::nullopt;
}

std::optional<std::string> Profile::text(const std::string& key) const {
  auto v = box_.get(key);
  if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
  return std::nullopt;
}

std::string describeValue(const std::optional<StoreValue>& value) {
  if (!value) return "absent";
  if (auto* d = std::get_if<double>(&*value)) return "number " + numberText(*d);
  if (auto* b = std::get_if<bool>(&*value)) return std::string("boolean ") + (*b ? "true" : "false");
  // std::get throws for any type but a string, so a new type in StoreValue needs its own test
  // above.
  return "text \"" + std::get<std::string>(*value) + "\"";
}

}  // namespace dh

#pragma once
// The service's plain-text replies and the reading of form fields, shared by the game's
// protocol and the parts beside it: an error is one line that starts with "error: ".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/form.hpp"
#include "formats/numbers.hpp"
#include "server/service/race_service.hpp"

namespace dh::server::replies {

inline ServiceReply text(int status, std::string body, std::string note = {}) {
  ServiceReply made;
  made.status = status;
  made.body = std::move(body);
  made.note = std::move(note);
  return made;
}

inline ServiceReply error(int status, std::string reason) {
  return text(status, "error: " + reason, reason);
}

// Parses the body or says why not.
inline std::optional<format::Form> readForm(std::string_view body, ServiceReply& failure) {
  auto form = format::parseForm(body);
  if (!form) failure = error(400, "malformed form body");
  return form;
}

inline const std::string* require(const format::Form& form, const char* name, ServiceReply& failure) {
  const auto* value = format::findField(form, name);
  if (!value) failure = error(400, std::string("missing field ") + name);
  return value;
}

// A whole number in [low, high], or nullopt with `failure` saying what is wrong with it.
inline std::optional<std::int64_t> requireWhole(const format::Form& form, const char* name, std::int64_t low,
                                                std::int64_t high, ServiceReply& failure) {
  const auto* text = require(form, name, failure);
  if (!text) return std::nullopt;
  const auto value = format::parseWhole(*text);
  if (!value) {
    failure = error(400, std::string(name) + " is not a whole number");
    return std::nullopt;
  }
  if (*value < low || *value > high) {
    failure = error(400, std::string(name) + " is out of range");
    return std::nullopt;
  }
  return value;
}

}  // namespace dh::server::replies

#pragma once
// The service's plain-text replies and the reading of form fields, shared by the game's
// protocol and the parts beside it: an error is one line that starts with "error: ".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/form.hpp"
#include "formats/numbers.hpp"
#include "formats/protocol.hpp"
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

// A declared field's text, or nullptr with `failure` saying it is missing.
inline const std::string* require(const format::Form& form, const protocol::Field& field,
                                  ServiceReply& failure) {
  const auto* value = format::findField(form, field.name);
  if (!value) failure = error(400, "missing field " + std::string(field.name));
  return value;
}

// A declared whole-number field: a whole number in its range (its fallback when an optional
// field is absent), or nullopt with `failure` saying what is wrong with it.
inline std::optional<std::int64_t> requireWhole(const format::Form& form, const protocol::Field& field,
                                                ServiceReply& failure) {
  if (field.need == protocol::Need::Optional && !format::findField(form, field.name)) return field.fallback;
  const auto* text = require(form, field, failure);
  if (!text) return std::nullopt;
  const auto value = format::parseWhole(*text);
  if (!value) {
    failure = error(400, std::string(field.name) + " is not a whole number");
    return std::nullopt;
  }
  if (*value < field.low || *value > field.high) {
    failure = error(400, std::string(field.name) + " is out of range");
    return std::nullopt;
  }
  return value;
}

}  // namespace dh::server::replies

#pragma once
// The service's plain-text replies and the reading of form fields, shared by the game's
// protocol and the parts beside it: an error is one line that starts with "error: ".
#include <array>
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

// An identity the service never handed out: refused, and counted as a guess.
inline ServiceReply unknownIdentity() {
  ServiceReply refused = error(403, std::string(protocol::kUnknownIdentity));
  refused.unknownIdentity = true;
  return refused;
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

// The fields of a request that carries whole numbers alone, read from its body in the declared
// order: each in its range (an optional one's fallback when absent), or nullopt with `failure`
// saying what is wrong with the body or the first field that is not.
template <std::size_t N>
std::optional<std::array<std::int64_t, N>> readWholes(std::string_view body,
                                                      const protocol::Field (&fields)[N],
                                                      ServiceReply& failure) {
  const auto form = readForm(body, failure);
  if (!form) return std::nullopt;
  std::array<std::int64_t, N> values{};
  for (std::size_t i = 0; i < N; ++i) {
    const auto value = requireWhole(*form, fields[i], failure);
    if (!value) return std::nullopt;
    values[i] = *value;
  }
  return values;
}

}  // namespace dh::server::replies

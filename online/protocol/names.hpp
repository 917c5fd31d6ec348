#pragma once
// The rules of the player's online name and identity on the game's side (the default name
// and the largest identity are the protocol's, formats/protocol.hpp).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dh::online {

// Removes every "'", ",", "/" and double quote (protocol::kSeparatorsAndQuotes): "," and "/"
// separate the service's list replies, so a name must never carry them. Nothing else changes.
std::string stripName(std::string_view typed);

// The name as the game sends it (and keeps it): stripped, then cleaned as the service wants
// names (formats/player_name.hpp): no invisible or control characters, normal form C,
// spaces trimmed and collapsed, at most format::kMaxNameLength characters.
std::string cleanTypedName(std::string_view typed);

// The profile's "UserID" as a whole identity; nullopt unless it is a whole number from 1 to
// protocol::kLargestIdentity (0 means the player has none).
std::optional<std::int64_t> identityOf(double profileValue);

// The identity as it may appear in a log line: only its last three digits. The identity is the
// player's only credential, so it is never written in full.
std::string maskedIdentity(std::int64_t userId);

}  // namespace dh::online

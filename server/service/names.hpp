#pragma once
// The service's rules for player names.
#include <optional>
#include <string>
#include <string_view>

#include "server/store/race_store.hpp"

namespace dh::server {

// The name the game shows for an identity that chose an empty name: "Player" and 100 + id.
std::string defaultName(UserId id);

// Why a name cannot be stored, or nullopt when it can. Names must be UTF-8 text without
// control characters, and may not hold the list separators "," and "/", nor "'" or a double
// quote (the game strips all four before it sends a name).
std::optional<std::string_view> nameFault(std::string_view name);

// The name folded for comparison without regard to case: ASCII, Latin-1, Latin Extended-A,
// Greek and Cyrillic capitals become small letters; everything else stays as it is.
std::string nameKey(std::string_view name);

// What the name looks like, folded: two names with the same skeleton are taken for the same.
std::string nameSkeleton(std::string_view name);

}  // namespace dh::server

#pragma once
// The default name of a player: "Player" followed by ten digits drawn from the system's random
// source at sign-up, proposed by the sign-up reply and kept by the store, so an accepted empty
// name gives it again on both sides. The digits are below 4,294,967,396 (100 + 2^32, the old
// default of the smallest identity), so a default name is never the old default of any
// identity ("Player" and 100 + the identity, which told anyone the player's only credential).
#include <optional>
#include <string>

#include "server/store/race_store.hpp"

namespace dh::server {

inline constexpr std::uint64_t kDefaultNameLow = 1'000'000'000;
inline constexpr std::uint64_t kDefaultNameHigh = std::uint64_t{1} << 32;  // not included

std::string drawDefaultName();

// The name an empty name stands for: the player's kept default name, or for a player from
// before they were kept a new one, drawn and kept from now on.
RenameResult renameToDefault(RaceStore& store, UserId id);

// Gives every player whose name was still the old default made from their identity when the
// store was upgraded a new default name. How many were renamed, or nullopt when the store failed.
std::optional<int> retireExposedNames(RaceStore& store);

}  // namespace dh::server

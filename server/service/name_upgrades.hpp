#pragma once
// What the service does to the stored names when a store upgrade asks for it, before it
// answers anyone (the old default names: default_names.hpp).
#include <optional>

#include "server/store/race_store.hpp"

namespace dh::server {

// Makes the skeletons of the players the upgrade listed anew, of their names' compatibility
// form (names.hpp). A name whose new skeleton another player's name already has keeps its old
// one: both players keep their names. How many were renewed, or nullopt when the store failed.
std::optional<int> renewSkeletons(RaceStore& store);

}  // namespace dh::server

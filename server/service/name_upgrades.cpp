/*
 * Recomputes the skeletons of the players the store lists, writing them back one at a time.
 */
#include "server/service/name_upgrades.hpp"

#include "server/service/names.hpp"

namespace dh::server {

std::optional<int> renewSkeletons(RaceStore& store) {
  const auto players = store.skeletonsToRenew();
  if (!players) return std::nullopt;
  int renewed = 0;
  for (const auto& [id, name] : *players) {
    const auto done = store.renewSkeleton(id, nameSkeleton(name));
    // Stops at the first store failure; nothing here undoes earlier renewals.
    if (!done) return std::nullopt;
    renewed += *done ? 1 : 0;
  }
  return renewed;
}

}  // namespace dh::server

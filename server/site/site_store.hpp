#pragma once
// What the web site reads beside the race store's lists and the leaderboards: one race by its
// id, and a player's race on a track by the player's name.
#include <optional>
#include <string_view>

#include "server/store/race_store.hpp"

namespace dh::server {

class SiteStore {
 public:
  virtual ~SiteStore() = default;
  // The race, or an empty optional inside when there is none; nullopt when the storage failed.
  virtual std::optional<std::optional<RaceSummary>> race(RaceId id) = 0;
  // The race of the player with exactly this name key on the track, likewise.
  virtual std::optional<std::optional<RaceId>> raceOf(std::string_view nameKey, int track) = 0;
};

}  // namespace dh::server

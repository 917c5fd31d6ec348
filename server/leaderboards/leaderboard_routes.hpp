#pragma once
// The global leaderboards on the race service, beside the game's protocol: a lap sent
// (protocol::kSubmitLap) and a board read (protocol::kBoard), as formats/protocol.hpp declares
// them with their fields, ranges and replies. A lap comes with its race, driven again by the
// service (lap_race_check.hpp); a lap under the track's floor (lap_floor.hpp) is refused;
// submissions are rate-limited per identity.
#include <cstdint>
#include <vector>

#include "server/leaderboards/leaderboard_store.hpp"
#include "server/limits/token_buckets.hpp"
#include "server/service/race_drive.hpp"
#include "server/service/route_handler.hpp"

namespace dh::server {

class LeaderboardRoutes final : public RouteHandler {
 public:
  // Laps come with their race, which `driver` drives again; `players` tells a player without a
  // lap from an identity nobody holds (a guess). All must outlive the routes.
  LeaderboardRoutes(LeaderboardStore& store, RaceStore& players, const RaceDriver& driver);

  bool owns(std::string_view path) const override;
  Lane lane(const ServiceRequest& request) const override;
  ServiceReply handle(const ServiceRequest& request) override;
  // A lap counts as a lap; a board asked for a player costs what a name change costs, since it
  // answers a rank for a real identity and zeros for a guess.
  std::optional<RateKind> rateKind(const ServiceRequest& request) const override;

  // A player may send ten laps at once (every track after a first sign-up), then one a second.
  static constexpr double kSubmitBurst = 20;
  static constexpr auto kSubmitRefill = std::chrono::seconds(1);
  static constexpr std::size_t kMostPlayersLimited = 65'536;

  std::int64_t floorMs(int track) const { return floors_[static_cast<std::size_t>(track - 1)]; }

 private:
  ServiceReply submit(std::string_view body);
  ServiceReply board(std::string_view body);

  LeaderboardStore& store_;
  RaceStore& players_;
  const RaceDriver& driver_;
  TokenBuckets<std::int64_t> submits_{
      {BucketRule{kSubmitBurst, 1 / std::chrono::duration<double>(kSubmitRefill).count()}},
      kMostPlayersLimited};
  std::vector<std::int64_t> floors_;  // of track 1, 2, ...
};

}  // namespace dh::server

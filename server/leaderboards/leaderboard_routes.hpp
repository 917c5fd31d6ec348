#pragma once
// The global leaderboards on the race service, beside the game's protocol:
//   POST /leaderboards/submit.php  userid, track, lap (whole milliseconds)
//        -> "RANK,TOTAL,BEST": the player's place, the players on the board, their best lap
//   POST /leaderboards/board.php   track, optional userid, top (0 to 100, default 100),
//        around (0 to 10, default 5)
//        -> "RANK,TOTAL,BEST" (the asking player's; rank and best 0 without a lap or identity),
//           then "/" and
//           the rows "RANK,LAP,NAME" joined by "/": the top rows and the rows around the player,
//           in rank order, each once.
// A lap under the track's floor (lap_floor.hpp) is refused; submissions are rate-limited per
// identity.
#include <array>
#include <cstdint>

#include "server/leaderboards/leaderboard_store.hpp"
#include "server/limits/token_buckets.hpp"
#include "server/service/route_handler.hpp"

namespace dh::server {

class LeaderboardRoutes final : public RouteHandler {
 public:
  explicit LeaderboardRoutes(LeaderboardStore& store);

  bool owns(std::string_view path) const override;
  Lane lane(const ServiceRequest& request) const override;
  ServiceReply handle(const ServiceRequest& request) override;

  static constexpr std::string_view kSubmitPath = "/leaderboards/submit.php";
  static constexpr std::string_view kBoardPath = "/leaderboards/board.php";
  static constexpr int kMostTopRows = 100;
  static constexpr int kMostAround = 10;
  // Longer than any lap the game keeps: its placeholders for "no lap yet" are 60001 and 600001.
  static constexpr std::int64_t kLongestLapMs = 600'000;
  // A player may send ten laps at once (every track after a first sign-up), then one a second.
  static constexpr double kSubmitBurst = 20;
  static constexpr auto kSubmitRefill = std::chrono::seconds(1);
  static constexpr std::size_t kMostPlayersLimited = 65'536;

  std::int64_t floorMs(int track) const { return floors_[static_cast<std::size_t>(track - 1)]; }

 private:
  ServiceReply submit(std::string_view body);
  ServiceReply board(std::string_view body);

  LeaderboardStore& store_;
  TokenBuckets<std::int64_t> submits_{
      {BucketRule{kSubmitBurst, 1 / std::chrono::duration<double>(kSubmitRefill).count()}},
      kMostPlayersLimited};
  std::array<std::int64_t, 10> floors_{};
};

}  // namespace dh::server

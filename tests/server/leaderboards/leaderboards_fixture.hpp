#pragma once
// A test of the global leaderboards: laps sent and boards read as the game does, on the real
// server or on the service in the test's process.
#include <algorithm>
#include <string>
#include <vector>

#include "formats/split.hpp"
#include "server/leaderboards/lap_floor.hpp"
#include "tests/server/support/service_fixture.hpp"

namespace dh::test {

struct Board {
  long rank = 0, total = 0, best = 0;  // the asking player's
  std::vector<std::string> rows;       // "RANK,LAP,NAME"
};

template <class Server>
class LeaderboardsTestOf : public ServiceFixture<Server> {
 protected:
  // A genuine three-lap race on `track` against the computer drivers: `variant` picks the
  // driver's line, throttle and the race's seed, so players set different laps.
  static LapRaceRun lapRace(int track, int variant = 0) {
    return driveSingleRace(drivingOf(track, variant), 3, static_cast<std::uint32_t>(100 + variant));
  }
  static GenuineDriving drivingOf(int track, int variant) {
    return {.track = track,
            .car = 1 + variant % 12,
            .lane = 0.38 + 0.01 * (variant % 9),
            .pace = 1 - 0.015 * variant};
  }

  // The variants of genuine races on a track ordered by their best laps, fastest first.
  static std::vector<int> variantsByLap(int track, int count) {
    std::vector<int> variants;
    for (int v = 0; v < count; ++v) variants.push_back(v);
    std::stable_sort(variants.begin(), variants.end(),
                     [&](int a, int b) { return lapRace(track, a).bestLapMs < lapRace(track, b).bestLapMs; });
    return variants;
  }

  // Sends the best lap of a genuine race with the race, as the game does.
  HttpReply submit(const std::string& user, int track, int variant = 0,
                   const std::string& from = "127.0.0.1") {
    return clientOf(this->server, from)
        .send(protocol::kSubmitLap, genuineLap(user, drivingOf(track, variant), lapRace(track, variant)));
  }

  Board board(int track, const std::string& user = "", int top = 100, int around = 5) {
    format::Form form{
        {"track", std::to_string(track)}, {"top", std::to_string(top)}, {"around", std::to_string(around)}};
    if (!user.empty()) form.push_back({"userid", user});
    const auto reply = this->client().send(protocol::kBoard, form);
    EXPECT_EQ(reply.status, 200) << reply.body;
    auto pieces = format::splitit(reply.body, '/');
    Board read;
    if (pieces.empty()) return read;
    const auto head = format::splitit(pieces[0], ',');
    EXPECT_EQ(head.size(), 3u) << reply.body;
    if (head.size() == 3) {
      read.rank = std::stol(head[0]);
      read.total = std::stol(head[1]);
      read.best = std::stol(head[2]);
    }
    read.rows.assign(pieces.begin() + 1, pieces.end());
    return read;
  }

  static std::int64_t floor(int track) { return server::lapFloorMs(track); }
};

}  // namespace dh::test

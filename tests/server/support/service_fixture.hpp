#pragma once
// A test with its own race service and a client for it: the real server on a loopback port
// (ServiceTest, for what HTTP carries) or the service in the test's process (RaceServiceTest,
// for the protocol's rules).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "formats/race_list.hpp"
#include "tests/server/support/genuine_race.hpp"
#include "tests/server/support/http_client.hpp"
#include "tests/server/support/in_process_service.hpp"
#include "tests/server/support/race_maker.hpp"
#include "tests/server/support/server_process.hpp"

namespace dh::test {

// The throttle's share of the steps for a pace of `speed` (units per second of the races once
// made up for these tests, 250 to 400): a genuine race slows down with it.
inline double throttleShare(double speed) {
  return std::min(1.0, speed / 450);
}

// A client of the real server, from a loopback address, or of the service in this process
// (where requests come from no address).
inline HttpClient clientOf(const ServerProcess& server, const std::string& from = "127.0.0.1") {
  return HttpClient(server.port(), from);
}
inline InProcessClient clientOf(const InProcessService& service, const std::string& = {}) {
  return InProcessClient(service);
}

// Starts a service; `olderGames`: uploads without their race's controls are checked by their
// path, as `--older-games path-check` has it.
inline bool startService(ServerProcess& server, bool olderGames) {
  return olderGames ? server.start({"--older-games", "path-check"}) : server.start();
}
inline bool startService(InProcessService& service, bool olderGames) {
  if (olderGames) service.keepPathCheckForOlderGames();
  return service.start();
}

template <class Server>
class ServiceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ownDatabase()->ok()) << server.ownDatabase()->error();
    ASSERT_TRUE(startService(server, pathCheckOlderGames)) << server.log();
  }
  // Set in a test's constructor: the service keeps the path check for older games' uploads.
  bool pathCheckOlderGames = false;

  auto client() const { return clientOf(server); }

  // A signed-up player with a chosen name.
  SignUp player(const std::string& name) {
    auto who = signUp(client());
    EXPECT_FALSE(who.id.empty());
    EXPECT_EQ(changeName(client(), who.id, name), "0") << name;
    who.name = name;
    // Each player drives a lane of their own, a few units from the others' (the service refuses
    // one player's race from another), at the pace the middle lane would give.
    const int n = static_cast<int>(lanes_.size());
    lanes_[who.id] = 0.5 + (n % 2 ? 1 : -1) * 0.025 * ((n % 13 + 1) / 2);
    return who;
  }

  // How a player drives: on their own lane, with the throttle's share tuned so the race takes
  // the time the middle lane takes at `speed`.
  GenuineDriving drivingOf(const SignUp& who, int track, double speed = 300, int slot = 1,
                           int car = 7) const {
    const auto found = lanes_.find(who.id);
    const double lane = found == lanes_.end() ? 0.5 : found->second;
    GenuineDriving driving{.track = track, .car = car, .lane = 0.5, .pace = throttleShare(speed)};
    const double wanted = driveGhostRace(driving, slot).timer;
    driving.lane = lane;
    // Secant steps on the throttle's share, from the middle lane's share and its time.
    double shareA = driving.pace, timeA = driveGhostRace(driving, slot).timer;
    double shareB = std::min(1.0, shareA * timeA / wanted);
    double best = shareA, bestMiss = std::abs(timeA - wanted);
    for (int tries = 0; tries < 8 && lane != 0.5 && std::abs(timeA - wanted) > 0.02; ++tries) {
      driving.pace = shareB;
      const auto race = driveGhostRace(driving, slot);
      if (!race.finished) break;
      const double timeB = race.timer;
      const double next = timeB == timeA ? shareB * timeB / wanted
                                         : shareB + (wanted - timeB) * (shareB - shareA) / (timeB - timeA);
      shareA = shareB, timeA = timeB;
      if (std::abs(timeB - wanted) < bestMiss) best = shareB, bestMiss = std::abs(timeB - wanted);
      shareB = std::clamp(next, 0.3, 1.0);
    }
    driving.pace = best;
    return driving;
  }

  // The genuine ghost race a player uploads (see drivingOf).
  GhostRaceRun raceOf(const SignUp& who, int track, double speed = 300, int slot = 1, int car = 7) const {
    return driveGhostRace(drivingOf(who, track, speed, slot, car), slot);
  }

  // Uploads a player's genuine race; returns the reply.
  HttpReply upload(const SignUp& who, int track, double speed = 300, int slot = 1, int car = 7) {
    const GenuineDriving driving = drivingOf(who, track, speed, slot, car);
    return client().send(protocol::kUpload,
                         genuineUpload(who.id, driving, slot, driveGhostRace(driving, slot)));
  }

  // Sends a best lap in milliseconds to a track's leaderboard, from a client address.
  HttpReply submitLap(const std::string& userId, int track, std::int64_t lapMs,
                      const std::string& from = "127.0.0.1") const {
    using namespace protocol::submitlap;
    return clientOf(server, from)
        .send(protocol::kSubmitLap, {field(kUserId, userId), field(kTrack, std::to_string(track)),
                                     field(kLap, std::to_string(lapMs))});
  }

  format::RaceListReply raceList(int track, int page) {
    const auto reply = raceListPage(client(), track, page);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return format::parseRaceList(reply.body);
  }

  std::string search(const std::string& name, int page, bool nextPagePath = false) {
    return client()
        .send(nextPagePath ? protocol::kSearchNextPage : protocol::kSearch, searchFields(name, page))
        .body;
  }

  Server server;

 private:
  std::map<std::string, double> lanes_;  // by identity
};

using ServiceTest = ServiceFixture<ServerProcess>;
using RaceServiceTest = ServiceFixture<InProcessService>;

// The service that keeps the path check for the uploads of older games (races made up point
// by point, uploaded without controls, are judged by their path alone).
class OlderGamesServiceTest : public RaceServiceTest {
 protected:
  OlderGamesServiceTest() { pathCheckOlderGames = true; }
};

}  // namespace dh::test

#pragma once
// A test with its own race service and a client for it: the real server on a loopback port
// (ServiceTest, for what HTTP carries) or the service in the test's process (RaceServiceTest,
// for the protocol's rules).
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "formats/race_list.hpp"
#include "tests/server/support/http_client.hpp"
#include "tests/server/support/in_process_service.hpp"
#include "tests/server/support/race_maker.hpp"
#include "tests/server/support/server_process.hpp"

namespace dh::test {

// A race on `lane` as fast as the middle lane's at `speed`: the speed is tuned until the times agree.
inline MadeRace paced(int track, int slot, double speed, double lane) {
  const double wanted = makeRace({track, slot, speed}).timer;
  double tuned = speed * laneLength(track, lane) / laneLength(track, 0.5);
  MadeRace race = makeRace({track, slot, tuned, 10, 0, lane});
  for (int tries = 0; tries < 4 && std::abs(race.timer - wanted) > 0.02; ++tries) {
    tuned *= race.timer / wanted;
    race = makeRace({track, slot, tuned, 10, 0, lane});
  }
  return race;
}

// A client of the real server, from a loopback address, or of the service in this process
// (where requests come from no address).
inline HttpClient clientOf(const ServerProcess& server, const std::string& from = "127.0.0.1") {
  return HttpClient(server.port(), from);
}
inline InProcessClient clientOf(const InProcessService& service, const std::string& = {}) {
  return InProcessClient(service);
}

template <class Server>
class ServiceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ownDatabase()->ok()) << server.ownDatabase()->error();
    ASSERT_TRUE(server.start()) << server.log();
  }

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

  // The race a player uploads: on their own lane, in the time the middle lane takes at `speed`.
  MadeRace raceOf(const SignUp& who, int track, double speed = 300, int slot = 1) const {
    const auto found = lanes_.find(who.id);
    return paced(track, slot, speed, found == lanes_.end() ? 0.5 : found->second);
  }

  // Uploads a made race; returns the reply.
  HttpReply upload(const SignUp& who, int track, double speed = 300, int slot = 1, int car = 7) {
    const auto race = raceOf(who, track, speed, slot);
    return client().send(protocol::kUpload, uploadForm(who.id, track, race.recording, race.timer, slot, car));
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

}  // namespace dh::test

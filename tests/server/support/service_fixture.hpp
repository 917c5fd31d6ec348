#pragma once
// A test with its own running server and a client for it.
#include <gtest/gtest.h>

#include "online/format/race_list.hpp"
#include "tests/server/support/http_client.hpp"
#include "tests/server/support/race_maker.hpp"
#include "tests/server/support/server_process.hpp"

namespace dh::test {

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ownDatabase()->ok()) << server.ownDatabase()->error();
    ASSERT_TRUE(server.start()) << server.log();
  }

  HttpClient client() const { return HttpClient(server.port()); }

  // A signed-up player with a chosen name.
  SignUp player(const std::string& name) {
    auto who = signUp(client());
    EXPECT_FALSE(who.id.empty());
    EXPECT_EQ(changeName(client(), who.id, name), "0") << name;
    who.name = name;
    return who;
  }

  // Uploads a made race; returns the reply.
  HttpReply upload(const SignUp& who, int track, double speed = 300, int slot = 1, int car = 7) {
    const auto race = makeRace({track, slot, speed});
    return client().post("/marlok2/create.php",
                         uploadForm(who.id, track, race.recording, race.timer, slot, car));
  }

  // Sends a best lap in milliseconds to a track's leaderboard, from a client address.
  HttpReply submitLap(const std::string& userId, int track, std::int64_t lapMs,
                      const std::string& from = "127.0.0.1") const {
    return HttpClient(server.port(), from)
        .post("/leaderboards/submit.php",
              {{"userid", userId}, {"track", std::to_string(track)}, {"lap", std::to_string(lapMs)}});
  }

  format::RaceListReply raceList(int track, int page) {
    const auto reply = client().post("/marlok2/getraces.php", {{"CarType", "4"},
                                                               {"CurrentTrack", std::to_string(track)},
                                                               {"NumLaps", "10"},
                                                               {"Page", std::to_string(page)}});
    EXPECT_EQ(reply.status, 200) << reply.body;
    return format::parseRaceList(reply.body);
  }

  std::string search(const std::string& name, int page, bool nextPagePath = false) {
    const char* path = nextPagePath ? "/marlok2/searchraces.php" : "/marlok2/searchraces2.php";
    return client()
        .post(path,
              {{"UserName", name}, {"NumLaps", "10"}, {"Page", std::to_string(page)}, {"refresh", "true"}})
        .body;
  }

  ServerProcess server;
};

}  // namespace dh::test

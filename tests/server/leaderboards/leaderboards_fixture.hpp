#pragma once
// A test of the global leaderboards: laps sent and boards read as the game does, on the real
// server or on the service in the test's process.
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
  HttpReply submit(const std::string& user, int track, std::int64_t lapMs,
                   const std::string& from = "127.0.0.1") {
    return this->submitLap(user, track, lapMs, from);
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

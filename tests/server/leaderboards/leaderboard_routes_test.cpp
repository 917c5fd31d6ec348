// The global leaderboards of the race service: submitting best laps, reading a board with
// ranks and totals, the floor of each track, the rate limit, and the boards kept in the store.
#include <chrono>

#include "formats/split.hpp"
#include "race/data/track_data.hpp"
#include "server/leaderboards/lap_floor.hpp"
#include "tests/server/support/service_fixture.hpp"

namespace dh::test {
namespace {

struct Board {
  long rank = 0, total = 0, best = 0;  // the asking player's
  std::vector<std::string> rows;       // "RANK,LAP,NAME"
};

class LeaderboardsTest : public ServiceTest {
 protected:
  HttpReply submit(const std::string& user, int track, std::int64_t lapMs,
                   const std::string& from = "127.0.0.1") {
    return submitLap(user, track, lapMs, from);
  }

  Board board(int track, const std::string& user = "", int top = 100, int around = 5) {
    format::Form form{
        {"track", std::to_string(track)}, {"top", std::to_string(top)}, {"around", std::to_string(around)}};
    if (!user.empty()) form.push_back({"userid", user});
    const auto reply = client().send(protocol::kBoard, form);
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

TEST_F(LeaderboardsTest, BestLapsRankFastestFirstAndOnlyImprove) {
  const auto ann = player("Ann"), bob = player("Bob"), cy = player("Cy");
  const std::int64_t base = floor(3);
  EXPECT_EQ(submit(ann.id, 3, base + 9000).body, "1,1," + std::to_string(base + 9000));
  EXPECT_EQ(submit(bob.id, 3, base + 4000).body, "1,2," + std::to_string(base + 4000));
  EXPECT_EQ(submit(cy.id, 3, base + 6000).body, "2,3," + std::to_string(base + 6000));
  // A slower lap keeps the best; a faster one takes its place.
  EXPECT_EQ(submit(bob.id, 3, base + 8000).body, "1,3," + std::to_string(base + 4000));
  EXPECT_EQ(submit(ann.id, 3, base + 1000).body, "1,3," + std::to_string(base + 1000));

  const auto read = board(3, cy.id);
  EXPECT_EQ(read.rank, 3);
  EXPECT_EQ(read.total, 3);
  EXPECT_EQ(read.best, base + 6000);
  const std::vector<std::string> expected{"1," + std::to_string(base + 1000) + ",Ann",
                                          "2," + std::to_string(base + 4000) + ",Bob",
                                          "3," + std::to_string(base + 6000) + ",Cy"};
  EXPECT_EQ(read.rows, expected);
  // The boards are per track: the other nine are empty.
  for (int track : {1, 2, 4, 10}) {
    const auto other = board(track, ann.id);
    EXPECT_EQ(other.total, 0) << track;
    EXPECT_EQ(other.rank, 0) << track;
    EXPECT_TRUE(other.rows.empty()) << track;
  }
  // Equal laps: who set it first ranks first.
  const auto dee = player("Dee");
  EXPECT_EQ(submit(dee.id, 3, base + 4000).body, "3,4," + std::to_string(base + 4000));
}

TEST_F(LeaderboardsTest, TheRowsAroundAPlayerFollowTheTopRowsOnce) {
  std::vector<SignUp> players;
  for (int i = 0; i < 14; ++i) {
    players.push_back(player("Lapper" + std::to_string(i)));
    ASSERT_EQ(submit(players.back().id, 5, floor(5) + 100 * (i + 1)).status, 200);
  }
  struct Case {
    int who, top, around;
    std::vector<long> ranks;  // of the rows, in order
  };
  const Case cases[] = {
      {11, 3, 2, {1, 2, 3, 10, 11, 12, 13, 14}},  // the player's row with two each side
      {3, 3, 2, {1, 2, 3, 4, 5, 6}},              // overlapping the top rows, no row twice
      {13, 0, 1, {13, 14}},                       // the last row has no row after it
      {0, 2, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
  };
  for (const auto& c : cases) {
    const auto read = board(5, players[c.who].id, c.top, c.around);
    EXPECT_EQ(read.rank, c.who + 1);
    EXPECT_EQ(read.total, 14);
    std::vector<long> ranks;
    for (const auto& row : read.rows) {
      const auto fields = format::splitit(row, ',');
      ASSERT_EQ(fields.size(), 3u) << row;
      ranks.push_back(std::stol(fields[0]));
      EXPECT_EQ(fields[2], "Lapper" + std::to_string(ranks.back() - 1));
      EXPECT_EQ(std::stol(fields[1]), floor(5) + 100 * ranks.back());
    }
    EXPECT_EQ(ranks, c.ranks) << "player " << c.who;
  }
  // Without an identity: only the top rows, and no rank of one's own.
  const auto anonymous = board(5, "", 100, 5);
  EXPECT_EQ(anonymous.rank, 0);
  EXPECT_EQ(anonymous.rows.size(), 14u);
}

TEST_F(LeaderboardsTest, ALapFasterThanTheTrackAllowsIsRefused) {
  const auto ann = player("Ann");
  for (int track = 1; track <= 10; ++track) {
    // The floor: the shortest loop through the sensors at the fastest car's top speed.
    const double seconds = server::shortestLapLength(track) / trackdata::kFastestCarTopSpeed;
    ASSERT_NEAR(static_cast<double>(floor(track)), seconds * 1000, 1) << track;
    const auto under = submit(ann.id, track, floor(track) - 1);
    EXPECT_EQ(under.status, 400) << track;
    EXPECT_NE(under.body.find("lap refused: faster than track " + std::to_string(track)), std::string::npos)
        << under.body;
    EXPECT_EQ(board(track).total, 0) << "a refused lap stores nothing";
    EXPECT_EQ(submit(ann.id, track, floor(track)).status, 200) << track;
  }
}

TEST_F(LeaderboardsTest, BadSubmissionsChangeNothing) {
  const auto ann = player("Ann");
  const std::string lap = std::to_string(floor(2) + 5000);
  struct Case {
    format::Form form;
    int status;
  };
  const Case cases[] = {
      {{{"userid", "4294967297"}, {"track", "2"}, {"lap", lap}}, 403},  // an identity never handed out
      {{{"userid", ann.id}, {"track", "11"}, {"lap", lap}}, 400},
      {{{"userid", ann.id}, {"track", "0"}, {"lap", lap}}, 400},
      {{{"userid", ann.id}, {"track", "2"}, {"lap", "12.5"}}, 400},
      {{{"userid", ann.id}, {"track", "2"}, {"lap", "600001"}}, 400},  // the no-lap placeholder
      {{{"userid", ann.id}, {"track", "2"}}, 400},
      {{{"track", "2"}, {"lap", lap}}, 400},
  };
  for (const auto& c : cases) {
    const auto reply = client().send(protocol::kSubmitLap, c.form);
    EXPECT_EQ(reply.status, c.status) << format::formEncode(c.form) << " -> " << reply.body;
    EXPECT_TRUE(reply.body.starts_with("error: ")) << reply.body;
  }
  EXPECT_EQ(board(2).total, 0);
  EXPECT_EQ(client().get("/leaderboards/board.php?track=2").status, 405);
  EXPECT_EQ(client().send(protocol::kBoard, {{"track", "x"}}).status, 400);
}

TEST_F(LeaderboardsTest, SubmissionsAreRateLimitedPerPlayer) {
  const auto ann = player("Ann"), bob = player("Bob");
  const auto start = std::chrono::steady_clock::now();
  int accepted = 0, limited = 0;
  for (int i = 0; i < 40; ++i) {
    const auto reply = submit(ann.id, 1 + i % 10, floor(1 + i % 10) + 10000 - i);
    if (reply.status == 200) ++accepted;
    if (reply.status == 429) ++limited;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(accepted + limited, 40);
  EXPECT_GE(accepted, 20);                                                           // the burst
  EXPECT_LE(accepted, 20 + static_cast<int>(seconds / 1.0) + 1) << seconds << " s";  // then one a second
  // Another player (on another address: one address has a limit of its own) is not held back by Ann.
  EXPECT_EQ(submit(bob.id, 1, floor(1) + 20000, "127.0.0.2").status, 200);
  EXPECT_NE(server.log().find("too many laps"), std::string::npos);
}

TEST_F(LeaderboardsTest, LapsFromOneAddressAreRateLimitedLikeTheOtherWrites) {
  ASSERT_EQ(server.terminate(), 0);
  ASSERT_TRUE(server.start({"--rate", "lap=3/600"})) << server.log();
  std::vector<int> statuses;
  for (int i = 0; i < 5; ++i)
    statuses.push_back(submit(player("Lapper" + std::to_string(i)).id, 2, floor(2) + 1000).status);
  EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429, 429}));
  EXPECT_EQ(board(2).total, 3);
}

TEST_F(LeaderboardsTest, BoardsOutliveARestartOfTheService) {
  const auto ann = player("Ann");
  ASSERT_EQ(submit(ann.id, 7, floor(7) + 3210).status, 200);
  ASSERT_EQ(server.terminate(), 0);
  ASSERT_TRUE(server.start()) << server.log();
  const auto read = board(7, ann.id);
  EXPECT_EQ(read.rank, 1);
  EXPECT_EQ(read.best, floor(7) + 3210);
}

}  // namespace
}  // namespace dh::test

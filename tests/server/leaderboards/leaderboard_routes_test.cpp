// The global leaderboards of the race service: submitting best laps, reading a board with
// ranks and totals, the floor of each track, and the submissions refused.
#include "race/data/track_data.hpp"
#include "tests/server/leaderboards/leaderboards_fixture.hpp"

namespace dh::test {
namespace {

using LeaderboardsTest = LeaderboardsTestOf<InProcessService>;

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

}  // namespace
}  // namespace dh::test

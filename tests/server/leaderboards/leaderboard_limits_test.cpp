// The global leaderboards on the real server: the rate limits of the submissions (per player,
// and per address like the other writes), and the boards kept across a restart.
#include <chrono>

#include "tests/server/leaderboards/leaderboards_fixture.hpp"

namespace dh::test {
namespace {

using LeaderboardsTest = LeaderboardsTestOf<ServerProcess>;

TEST_F(LeaderboardsTest, SubmissionsAreRateLimitedPerPlayer) {
  const auto ann = player("Ann"), bob = player("Bob");
  const auto start = std::chrono::steady_clock::now();
  int accepted = 0, limited = 0;
  for (int i = 0; i < 40; ++i) {
    const auto reply = submit(ann.id, 1 + i % 10);
    if (reply.status == 200) ++accepted;
    if (reply.status == 429) ++limited;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(accepted + limited, 40);
  EXPECT_GE(accepted, 20);                                                           // the burst
  EXPECT_LE(accepted, 20 + static_cast<int>(seconds / 1.0) + 1) << seconds << " s";  // then one a second
  // Another player (on another address: one address has a limit of its own) is not held back by Ann.
  EXPECT_EQ(submit(bob.id, 1, 1, "127.0.0.2").status, 200);
  EXPECT_NE(server.log().find("too many laps"), std::string::npos);
}

TEST_F(LeaderboardsTest, LapsFromOneAddressAreRateLimitedLikeTheOtherWrites) {
  ASSERT_EQ(server.terminate(), 0);
  ASSERT_TRUE(server.start({"--rate", "lap=3/600"})) << server.log();
  std::vector<int> statuses;
  for (int i = 0; i < 5; ++i)
    statuses.push_back(submit(player("Lapper" + std::to_string(i)).id, 2).status);
  EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429, 429}));
  EXPECT_EQ(board(2).total, 3);
}

TEST_F(LeaderboardsTest, BoardsOutliveARestartOfTheService) {
  const auto ann = player("Ann");
  ASSERT_EQ(submit(ann.id, 7).status, 200);
  ASSERT_EQ(server.terminate(), 0);
  ASSERT_TRUE(server.start()) << server.log();
  const auto read = board(7, ann.id);
  EXPECT_EQ(read.rank, 1);
  EXPECT_EQ(read.best, lapRace(7).bestLapMs);
}

}  // namespace
}  // namespace dh::test

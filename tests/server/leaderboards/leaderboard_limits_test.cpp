// The global leaderboards on the real server: the rate limits of the submissions (per player,
// and per address like the other writes), and the boards kept across a restart.
#include <chrono>
#include <functional>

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
  for (int i = 0; i < 5; ++i) statuses.push_back(submit(player("Lapper" + std::to_string(i)).id, 2).status);
  EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429, 429}));
  EXPECT_EQ(board(2).total, 3);
}

// A board answers a rank for a real identity and zeros for a guess: asking it for an identity
// costs what a rename costs, from the same bucket, so it is no faster oracle than a rename.
TEST_F(LeaderboardsTest, ABoardAskedForAnIdentityCostsWhatANameChangeCosts) {
  const auto ann = player("Ann");
  ASSERT_EQ(submit(ann.id, 3, floor(3) + 500).status, 200);
  ASSERT_EQ(server.terminate(), 0);
  ASSERT_TRUE(server.start({"--rate", "name=3/600"})) << server.log();
  const HttpClient client(server.port(), "127.0.0.7");
  const auto askFor = [&](const std::string& user) {
    format::Form form{{"track", "3"}};
    if (!user.empty()) form.push_back({"userid", user});
    return client.send(protocol::kBoard, form);
  };
  struct Case {
    const char* what;
    std::function<HttpReply()> send;
    int status;
  };
  const Case cases[] = {
      {"a real identity: a rank", [&] { return askFor(ann.id); }, 200},
      {"a guess: zeros", [&] { return askFor("4294967297"); }, 200},
      {"a rename shares the bucket",
       [&] { return client.send(protocol::kChangeName, changeNameFields(ann.id, "Ann")); }, 200},
      {"the bucket is spent: a real identity", [&] { return askFor(ann.id); }, 429},
      {"the bucket is spent: a guess", [&] { return askFor("4294967298"); }, 429},
      {"the bucket is spent: a rename",
       [&] { return client.send(protocol::kChangeName, changeNameFields(ann.id, "Ann")); }, 429},
      {"a board for nobody is not limited", [&] { return askFor(""); }, 200},
      {"nor for identity 0", [&] { return askFor("0"); }, 200},
  };
  for (const Case& c : cases) {
    const auto reply = c.send();
    EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
    if (c.status == 429)
      EXPECT_NE(reply.body.find("too many name changes from your address"), std::string::npos) << reply.body;
  }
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

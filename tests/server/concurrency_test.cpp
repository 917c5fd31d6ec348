// Writes that meet: the database, not a check before the write, keeps names unique and one
// race per player and track when requests arrive at the same moment.
#include <atomic>
#include <thread>

#include "tests/server/support/service_fixture.hpp"

namespace dh::test {
namespace {

using ConcurrencyTest = ServiceTest;

// Runs `work(i)` on `count` threads released together.
template <class Work>
void together(int count, Work work) {
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i)
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      work(i);
    });
  go = true;
  for (auto& thread : threads) thread.join();
}

TEST_F(ConcurrencyTest, OnlyOneOfManyPlayersGetsANameWantedAtOnce) {
  constexpr int kPlayers = 12;
  std::vector<SignUp> players;
  for (int i = 0; i < kPlayers; ++i) players.push_back(signUp(client()));
  // Each round a fresh name, in other letters for each player so only the folded keys clash.
  for (const std::string base : {"Rush Hour", "\xc3\x89lodie"}) {
    std::vector<std::string> replies(kPlayers);
    together(kPlayers, [&](int i) {
      std::string name = base;
      if (i % 2) name[name.size() - 1] = static_cast<char>(std::toupper(name.back()));
      replies[i] = changeName(client(), players[i].id, name);
    });
    EXPECT_EQ(std::count(replies.begin(), replies.end(), "0"), 1) << base;
    for (const auto& reply : replies) EXPECT_TRUE(reply == "0" || reply.starts_with("taken")) << reply;
  }
}

TEST_F(ConcurrencyTest, UploadsOfOnePlayerOnOneTrackAtOnceLeaveOneRace) {
  const auto ann = player("Ann Lee");
  std::vector<GhostRaceRun> races;
  std::vector<GenuineDriving> drivings;
  for (int i = 0; i < 6; ++i) {
    drivings.push_back({.track = 5, .pace = 0.62 + 0.016 * i});
    races.push_back(driveGhostRace(drivings.back(), 1));
  }
  std::vector<HttpReply> replies(races.size());
  together(static_cast<int>(races.size()), [&](int i) {
    replies[i] = client().send(protocol::kUpload, genuineUpload(ann.id, drivings[i], 1, races[i]));
  });
  for (const auto& reply : replies) EXPECT_EQ(reply.status, 200) << reply.body;
  const auto list = raceList(5, 1);
  ASSERT_EQ(list.entries.size(), 1u);
  EXPECT_EQ(list.entries[0].total, "1");
  // The one left is the last stored: the highest race id of the replies, and its recording.
  std::size_t last = 0;
  for (std::size_t i = 1; i < replies.size(); ++i)
    if (std::stoll(replies[i].body.substr(3)) > std::stoll(replies[last].body.substr(3))) last = i;
  EXPECT_EQ("ok " + list.entries[0].raceId, replies[last].body);
  EXPECT_EQ(download(client(), list.entries[0].raceId).body, races[last].recording);
}

// Many players upload one race (a copy of one path) at the same moment: the copy check and the
// store take one at a time, so one is stored and the others are refused as copies of it.
void oneOfOnePathIsStored(const std::vector<HttpClient>& clients) {
  constexpr int kPlayers = 20;
  std::vector<SignUp> players;
  for (int i = 0; i < kPlayers; ++i) players.push_back(signUp(clients[0]));
  const GenuineDriving driving{.track = 6, .pace = 0.64};
  const auto race = driveGhostRace(driving, 1);
  std::vector<HttpReply> replies(kPlayers);
  together(kPlayers, [&](int i) {
    replies[i] =
        clients[i % clients.size()].send(protocol::kUpload, genuineUpload(players[i].id, driving, 1, race));
  });
  int stored = 0;
  std::string storedId;
  for (const auto& reply : replies) {
    if (reply.status == 200) {
      ++stored;
      storedId = reply.body.substr(3);
    } else {
      EXPECT_EQ(reply.status, 409) << reply.body;
    }
  }
  EXPECT_EQ(stored, 1);
  for (const auto& reply : replies)
    if (reply.status == 409)
      EXPECT_NE(reply.body.find("the path is race " + storedId + " "), std::string::npos) << reply.body;
  const auto list = raceListPage(clients[0], 6, 1);
  EXPECT_EQ(format::parseRaceList(list.body).entries.size(), 1u) << list.body;
}

TEST_F(ConcurrencyTest, OneOfManyUploadsOfOnePathAtOnceIsStored) {
  oneOfOnePathIsStored({client()});
}

// The same through two instances on one database (SQLite: one file, PostgreSQL: one database).
TEST(ConcurrencyAcrossInstances, OneOfManyUploadsOfOnePathAtOnceIsStored) {
  ServerProcess owner;
  ASSERT_TRUE(owner.ownDatabase()->ok()) << owner.ownDatabase()->error();
  ASSERT_TRUE(owner.start()) << owner.log();
  ServerProcess second(owner.database());
  ASSERT_TRUE(second.start()) << second.log();
  oneOfOnePathIsStored({HttpClient(owner.port()), HttpClient(second.port())});
}

}  // namespace
}  // namespace dh::test

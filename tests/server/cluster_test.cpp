// Three durnholt-server instances on one database behind nginx (deploy/nginx): what one stores
// the others serve, the database keeps names unique across them, and killing one under load
// loses no acknowledged upload while nginx goes on serving through the others.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "formats/race_list.hpp"
#include "race/data/game_counts.hpp"
#include "tests/server/support/eventually.hpp"
#include "tests/server/support/genuine_race.hpp"
#include "tests/server/support/http_client.hpp"
#include "tests/server/support/nginx_process.hpp"
#include "tests/server/support/server_process.hpp"

namespace dh::test {
namespace {

class ClusterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(owner.ownDatabase()->ok()) << owner.ownDatabase()->error();
    std::vector<unsigned short> ports;
    for (int i = 0; i < 3; ++i) {
      instances.push_back(std::make_unique<ServerProcess>(owner.database()));
      ASSERT_TRUE(instances.back()->start()) << instances.back()->log();
      ports.push_back(instances.back()->port());
    }
    ASSERT_TRUE(nginx.start(ports)) << nginx.log();
  }

  HttpClient through(int instance) const { return HttpClient(instances[instance]->port()); }
  HttpClient proxy() const { return HttpClient(nginx.port()); }

  static format::RaceListReply raceList(const HttpClient& client, int track) {
    return format::parseRaceList(raceListPage(client, track, 1).body);
  }
  static format::RaceListReply search(const HttpClient& client, const std::string& name) {
    return format::parseRaceList(
        client.send(protocol::kSearch, {{"UserName", name}, {"NumLaps", "10"}, {"Page", "1"}}).body);
  }

  ServerProcess owner;  // holds the shared database; never started
  std::vector<std::unique_ptr<ServerProcess>> instances;
  NginxProcess nginx;
};

TEST_F(ClusterTest, WhatOneInstanceStoresTheOthersServe) {
  const auto ann = signUp(through(0));
  ASSERT_FALSE(ann.id.empty());
  ASSERT_EQ(changeName(through(1), ann.id, "Ann Lee"), "0");  // an identity from instance 0
  const GenuineDriving driving{.track = 6};
  const auto race = driveGhostRace(driving, 1);
  const auto stored = through(2).send(protocol::kUpload, genuineUpload(ann.id, driving, 1, race));
  ASSERT_EQ(stored.status, 200) << stored.body;
  // Instance 2 never downloads the race (nor does nginx), so it has nothing of it in its
  // download cache.
  for (const int via : {0, 1, -1}) {
    const HttpClient client = via < 0 ? proxy() : through(via);
    const auto list = raceList(client, 6);
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ("ok " + list.entries[0].raceId, stored.body);
    EXPECT_EQ(list.entries[0].userName, "Ann Lee");
    const auto found = search(client, "ann");
    ASSERT_EQ(found.entries.size(), 1u);
    EXPECT_EQ(found.entries[0].raceId, list.entries[0].raceId);
    if (via >= 0) EXPECT_TRUE(download(client, list.entries[0].raceId).body == race.recording);
  }
  // A replacement through one instance: the others list the new race (within the second their
  // kept pages may lag) and no longer serve the old.
  const GenuineDriving better{.track = 6, .upgrades = 10};
  const auto faster = driveGhostRace(better, 1);
  const auto replaced = through(1).send(protocol::kUpload, genuineUpload(ann.id, better, 1, faster));
  ASSERT_EQ(replaced.status, 200) << replaced.body;
  EXPECT_TRUE(
      eventually([&] { return "ok " + raceList(through(2), 6).entries.at(0).raceId == replaced.body; }));
  const auto list = raceList(through(2), 6);
  ASSERT_EQ(list.entries.size(), 1u);
  EXPECT_EQ("ok " + list.entries[0].raceId, replaced.body);
  EXPECT_EQ(download(through(2), stored.body.substr(3)).body, "NAN");
  EXPECT_TRUE(download(through(2), list.entries[0].raceId).body == faster.recording);
}

TEST_F(ClusterTest, NamesStayUniqueUnderRenamesThroughDifferentInstancesAtOnce) {
  constexpr int kPlayers = 12;
  std::vector<SignUp> players;
  for (int i = 0; i < kPlayers; ++i) players.push_back(signUp(through(i % 3)));
  for (const std::string name : {"Dirt Devil", "dirt devil"}) {
    std::atomic<bool> go{false};
    std::vector<std::string> replies(kPlayers);
    std::vector<std::thread> threads;
    for (int i = 0; i < kPlayers; ++i)
      threads.emplace_back([&, i] {
        while (!go) std::this_thread::yield();
        replies[i] = changeName(through(i % 3), players[i].id, name + (i % 2 ? "" : " "));
      });
    go = true;
    for (auto& thread : threads) thread.join();
    // "Dirt Devil" and "Dirt Devil " are one name (spaces are trimmed): it is won exactly once,
    // and in the second round only by the player who already holds it in other letters.
    const auto winners = std::count(replies.begin(), replies.end(), "0");
    EXPECT_EQ(winners, 1) << name;
  }
}

// A genuine race of player `p` on a lane of their own.
GenuineDriving laneOf(int track, int p) {
  return {.track = track, .lane = 0.36 + 0.05 * p};
}

TEST_F(ClusterTest, KillingAnInstanceUnderLoadLosesNoAcknowledgedUpload) {
  constexpr int kPlayers = 4;
  std::vector<SignUp> players;
  for (int i = 0; i < kPlayers; ++i) {
    players.push_back(signUp(proxy()));
    ASSERT_EQ(changeName(proxy(), players[i].id, "Loader " + std::to_string(i)), "0");
  }
  std::vector<std::vector<GhostRaceRun>> races(kPlayers);  // each player's own, on a lane of their own
  for (int p = 0; p < kPlayers; ++p)
    for (int track = 1; track <= dh::kTracks; ++track)
      races[p].push_back(driveGhostRace(laneOf(track, p), 1));

  std::atomic<int> acknowledged{0};
  std::atomic<bool> killed{false};
  std::atomic<int> failedAfterKill{0};
  std::mutex mutex;
  std::map<std::pair<int, int>, std::string> lastStored;  // (player, track) -> race id
  std::vector<std::thread> load;
  for (int p = 0; p < kPlayers; ++p)
    load.emplace_back([&, p] {
      for (int round = 0; round < 2; ++round)
        for (int track = 1; track <= dh::kTracks; ++track) {
          const auto& race = races[p][track - 1];
          const auto reply =
              proxy().send(protocol::kUpload, genuineUpload(players[p].id, laneOf(track, p), 1, race));
          const bool readOk = raceListPage(proxy(), track, 1).status == 200;
          if (reply.status == 200 && reply.body.starts_with("ok ")) {
            std::lock_guard lock(mutex);
            lastStored[{p, track}] = reply.body.substr(3);
            ++acknowledged;
          }
          if (killed && (reply.status != 200 || !readOk)) ++failedAfterKill;
        }
    });
  while (acknowledged < 12) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  instances[1]->kill();
  killed = true;
  for (auto& thread : load) thread.join();

  EXPECT_EQ(failedAfterKill, 0) << nginx.log();
  EXPECT_EQ(lastStored.size(), std::size_t(kPlayers * 10));
  for (const auto& [key, raceId] : lastStored) {
    const auto& [p, track] = key;
    EXPECT_TRUE(download(proxy(), raceId).body == races[p][track - 1].recording)
        << "player " << p << " track " << track;
  }
  // The survivors list every player's race on every track (within the second their kept pages
  // may lag behind the uploads through the other).
  for (int track = 1; track <= dh::kTracks; ++track)
    EXPECT_TRUE(eventually([&] {
      return raceList(through(track % 2 ? 0 : 2), track).entries.at(0).total == "4";
    })) << track;
}

}  // namespace
}  // namespace dh::test

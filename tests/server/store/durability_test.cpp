// A reply that says a race was stored means the race survives the server being killed.
#include "tests/server/support/service_fixture.hpp"

namespace dh::test {
namespace {

using DurabilityTest = ServiceTest;

TEST_F(DurabilityTest, AnUploadSurvivesSigkillRightAfterTheReply) {
  const auto ann = player("Ann Lee");
  const GenuineDriving driving{.track = 9};
  const auto race = driveGhostRace(driving, 2);
  const auto reply = client().send(protocol::kUpload, genuineUpload(ann.id, driving, 2, race));
  ASSERT_EQ(reply.status, 200) << reply.body;
  server.kill();  // no shutdown, no checkpoint: only what reached the disk

  ASSERT_TRUE(server.start()) << server.log();
  const auto list = raceList(9, 1);
  ASSERT_EQ(list.entries.size(), 1u);
  EXPECT_EQ(list.entries[0].userName, "Ann Lee");
  EXPECT_EQ(download(client(), list.entries[0].raceId).body, race.recording);
  // The identity survived too: the player can rename and upload again.
  EXPECT_EQ(changeName(client(), ann.id, "Ann"), "0");
}

TEST_F(DurabilityTest, EveryAcknowledgedUploadOfABurstSurvives) {
  std::vector<SignUp> players;
  for (int i = 0; i < 6; ++i) players.push_back(player("Burst" + std::to_string(i)));
  for (std::size_t i = 0; i < players.size(); ++i) ASSERT_EQ(upload(players[i], 4, 300 + 5 * i).status, 200);
  server.kill();
  ASSERT_TRUE(server.start());
  const auto first = raceList(4, 1);
  ASSERT_EQ(first.entries.size(), 5u);
  EXPECT_EQ(first.entries[0].total, "6");
  EXPECT_EQ(raceList(4, 2).entries.size(), 1u);
}

}  // namespace
}  // namespace dh::test

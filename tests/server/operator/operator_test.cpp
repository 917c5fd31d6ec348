// The operator's commands against the real binary and database: a backup taken while the
// service serves, restored into an empty database; moderation of races and players.
#include "tests/server/support/eventually.hpp"
#include "tests/server/support/server_command.hpp"
#include "tests/server/support/service_fixture.hpp"

namespace dh::test {
namespace {

using OperatorTest = ServiceTest;

TEST_F(OperatorTest, ABackupTakenWhileServingRestoresIntoAnEmptyDatabase) {
  const auto ann = player("Ann Lee");
  const auto bob = player("Bob Ray");
  ASSERT_EQ(upload(ann, 2).status, 200);
  ASSERT_EQ(upload(bob, 2, 320).status, 200);
  const auto backupFile = (server.folder() / "races.backup").string();
  const auto backup = runServerCommand({"backup", "--db", server.database(), "--to", backupFile});
  ASSERT_EQ(backup.status, 0) << backup.output;
  // What it says names the database, never its password.
  if (const auto at = server.database().find('@'); at != std::string::npos) {
    const auto password = server.database().substr(0, at).substr(server.database().rfind(':', at) + 1);
    EXPECT_EQ(backup.output.find(password), std::string::npos) << backup.output;
  }
  ASSERT_EQ(upload(ann, 3).status, 200);  // after the backup: not in it

  ServerProcess restored;
  ASSERT_TRUE(restored.ownDatabase()->ok()) << restored.ownDatabase()->error();
  const auto restore = runServerCommand({"restore", "--db", restored.database(), "--from", backupFile});
  ASSERT_EQ(restore.status, 0) << restore.output;
  ASSERT_TRUE(restored.start()) << restored.log();
  const HttpClient client(restored.port());
  const auto list = format::parseRaceList(raceListPage(client, 2, 1).body);
  ASSERT_EQ(list.entries.size(), 2u);
  EXPECT_EQ(list.entries[0].userName, "Bob Ray");
  EXPECT_EQ(download(client, list.entries[1].raceId).body, raceOf(ann, 2).recording);
  EXPECT_EQ(raceListPage(client, 3, 1).body, "NAN");
  // The identities came back too, and the names are still taken.
  EXPECT_EQ(changeName(client, ann.id, "Ann"), "0");
  EXPECT_NE(changeName(client, signUp(client).id, "bob ray"), "0");

  // Nothing to restore from, and no backup over a missing source, change nothing.
  EXPECT_NE(runServerCommand({"restore", "--db", restored.database(), "--from", backupFile + ".none"}).status,
            0);
}

TEST_F(OperatorTest, ModerationRemovesRacesAndPlayersAndRenamesByTheServiceRules) {
  const auto ann = player("Ann Lee");
  const auto bob = player("Bob Ray");
  ASSERT_EQ(upload(ann, 4).status, 200);
  ASSERT_EQ(upload(ann, 5).status, 200);
  ASSERT_EQ(upload(bob, 4, 320).status, 200);
  const auto annOnFour = raceList(4, 1).entries[1].raceId;
  auto admin = [&](std::vector<std::string> words) {
    words.insert(words.begin(), {"admin", "--db", server.database()});
    return runServerCommand(words);
  };

  struct Case {
    std::vector<std::string> words;
    int status;
  };
  const Case cases[] = {
      {{"remove-race", annOnFour}, 0},
      {{"remove-race", annOnFour}, 1},  // gone already
      {{"remove-race", "x1"}, 2},
      {{"rename-player", bob.id, "ANN LEE"}, 1},  // Ann has it
      {{"rename-player", bob.id, "Bo,b"}, 1},     // the service's rules
      {{"rename-player", "123", "Nobody"}, 1},    // no such player
      {{"remove-player", ann.id}, 0},
      {{"remove-player", ann.id}, 1},
      {{"frobnicate", ann.id}, 2},
  };
  for (const auto& c : cases) {
    const auto result = admin(c.words);
    EXPECT_EQ(result.status, c.status) << c.words[0] << ": " << result.output;
  }
  // What the service shows afterwards: Ann and her races are gone, her name is free for Bob.
  EXPECT_EQ(download(client(), annOnFour).body, "NAN");
  EXPECT_TRUE(eventually([&] { return raceList(4, 1).entries.size() == 1; }));
  const auto four = raceList(4, 1);
  ASSERT_EQ(four.entries.size(), 1u);
  EXPECT_EQ(four.entries[0].total, "1");
  EXPECT_EQ(four.entries[0].userName, "Bob Ray");
  EXPECT_EQ(raceListPage(client(), 5, 1).body, "NAN");
  EXPECT_EQ(upload(ann, 6).body, "error: unknown identity");
  EXPECT_EQ(admin({"rename-player", bob.id, "ANN LEE"}).status, 0);
  EXPECT_EQ(format::parseRaceList(search("ann lee", 1)).entries.at(0).userName, "ANN LEE");
}

}  // namespace
}  // namespace dh::test

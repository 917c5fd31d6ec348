// The schema on start-up: services started together on an empty database all come up (they
// take turns applying the migrations), and a service refuses a database that a newer one has
// already moved on.
#include <gtest/gtest.h>

#include <thread>

#include "tests/server/support/http_client.hpp"
#include "tests/server/support/server_process.hpp"

namespace dh::test {
namespace {

TEST(SchemaTest, ServicesStartedTogetherOnAnEmptyDatabaseAllComeUp) {
  // A new database each round: the race is in creating it, and it does not always show.
  for (int round = 0; round < 8; ++round) {
    ServerProcess owner;  // owns the empty database, never started
    ASSERT_TRUE(owner.ownDatabase()->ok()) << owner.ownDatabase()->error();
    std::vector<std::unique_ptr<ServerProcess>> instances;
    for (int i = 0; i < 4; ++i) instances.push_back(std::make_unique<ServerProcess>(owner.database()));
    std::vector<std::thread> starting;
    std::vector<char> started(instances.size(), 0);
    for (std::size_t i = 0; i < instances.size(); ++i)
      starting.emplace_back([&, i] { started[i] = instances[i]->start(); });
    for (auto& thread : starting) thread.join();
    for (std::size_t i = 0; i < instances.size(); ++i) {
      ASSERT_TRUE(started[i]) << "round " << round << " instance " << i << ": " << instances[i]->log();
      // Each one answers from the tables it shares with the others.
      EXPECT_EQ(HttpClient(instances[i]->port()).get("/health").body, "ok");
      EXPECT_FALSE(signUp(HttpClient(instances[i]->port())).id.empty());
    }
  }
}

TEST(SchemaTest, ANewerSchemaIsRefusedAndAnOlderOneIsKept) {
  ServerProcess server;
  ASSERT_TRUE(server.ownDatabase()->ok()) << server.ownDatabase()->error();
  ASSERT_TRUE(server.start()) << server.log();
  const auto who = signUp(HttpClient(server.port()));
  ASSERT_FALSE(who.id.empty());
  ASSERT_EQ(server.terminate(), 0);
  // Starting again on its own schema changes nothing and keeps the data.
  ASSERT_TRUE(server.start()) << server.log();
  EXPECT_EQ(changeName(HttpClient(server.port()), who.id, "Still Here"), "0");
  ASSERT_EQ(server.terminate(), 0);

  // A later service recorded a change this binary does not know.
  ASSERT_TRUE(server.ownDatabase()->exec(
      "INSERT INTO schema_migrations(version, title) VALUES(9999, 'from the future')"))
      << "cannot age the schema";
  EXPECT_FALSE(server.start());
  EXPECT_NE(server.log().find("newer than this server"), std::string::npos) << server.log();
}

}  // namespace
}  // namespace dh::test

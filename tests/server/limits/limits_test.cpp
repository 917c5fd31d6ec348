// The service cannot be stalled or used as a fast oracle: per-address rate limits answer 429
// with a reason the game can show, one address cannot hold every connection, and at the
// open-file limit idle connections make room instead of the accept loop spinning.
#include <cstring>
#include <thread>

#include "tests/server/support/held_connections.hpp"
#include "tests/server/support/service_fixture.hpp"

namespace dh::test {
namespace {

using namespace std::chrono_literals;

bool isRateRefusal(const HttpReply& reply, const std::string& what) {
  return reply.status == 429 &&
         reply.body.rfind("error: too many " + what + " from your address, please try again in ", 0) == 0 &&
         reply.body.find('\n') == std::string::npos;
}

std::string localAddress(int n) {
  return "127.0.0." + std::to_string(n);
}

TEST(RateLimits, EachKindRefusesPastItsBurstPerAddressAndOnlyThatKind) {
  ServerProcess server;
  ASSERT_TRUE(server.start({"--rate", "signup=3/600", "--rate", "name=3/600", "--rate", "upload=2/600"}));
  const HttpClient other(server.port(), localAddress(9));
  const auto who = signUp(other);
  ASSERT_FALSE(who.id.empty());
  const GenuineDriving driving{.track = 4};
  const auto uploadFields = genuineUpload(who.id, driving, 1, driveGhostRace(driving, 1));

  struct Case {
    const char* what;
    int burst;
    std::function<HttpReply(const HttpClient&)> send;
    int statusWithinBurst;
  };
  const Case cases[] = {
      {"sign-ups", 3, [](const HttpClient& c) { return c.send(protocol::kSignUp, signUpFields()); }, 200},
      // Unknown identities use the bucket up as fast as known ones: guessing costs the same.
      {"name changes", 3,
       [](const HttpClient& c) { return c.send(protocol::kChangeName, changeNameFields("4294967297", "X")); },
       403},
      {"uploads", 2, [&](const HttpClient& c) { return c.send(protocol::kUpload, uploadFields); }, 200},
  };
  // One address goes through the kinds in turn: using one bucket up leaves the next one full.
  const HttpClient greedy(server.port(), localAddress(2));
  for (const auto& c : cases) {
    for (int i = 0; i < c.burst; ++i)
      EXPECT_EQ(c.send(greedy).status, c.statusWithinBurst) << c.what << ' ' << i;
    const auto refused = c.send(greedy);
    EXPECT_TRUE(isRateRefusal(refused, c.what)) << refused.status << ' ' << refused.body;
    // Another address has its own buckets.
    EXPECT_EQ(c.send(HttpClient(server.port(), localAddress(3))).status, c.statusWithinBurst) << c.what;
  }
  // Over its name-change limit, the address cannot tell a real identity from a guessed one.
  const auto known = greedy.send(protocol::kChangeName, changeNameFields(who.id, "Y"));
  EXPECT_TRUE(isRateRefusal(known, "name changes")) << known.body;
  // Nor by asking for an account's name, which draws on the same bucket.
  const auto asked = greedy.send(protocol::kAccountName, {{"userid", who.id}});
  EXPECT_TRUE(isRateRefusal(asked, "name changes")) << asked.body;
  EXPECT_EQ(other.send(protocol::kAccountName, {{"userid", who.id}}).body, who.name);
  // Reading is never limited.
  EXPECT_EQ(raceListPage(greedy, 4, 1).status, 200);
  EXPECT_NE(server.log().find(std::string(protocol::kSignUp.path) + " 429"), std::string::npos);
}

TEST(RateLimits, TheBucketRefillsOverItsPeriod) {
  ServerProcess server;
  ASSERT_TRUE(server.start({"--rate", "signup=2/1"}));
  const HttpClient client(server.port());
  EXPECT_EQ(client.send(protocol::kSignUp, signUpFields()).status, 200);
  EXPECT_EQ(client.send(protocol::kSignUp, signUpFields()).status, 200);
  const auto refused = client.send(protocol::kSignUp, signUpFields());
  EXPECT_TRUE(isRateRefusal(refused, "sign-ups")) << refused.body;
  EXPECT_NE(refused.body.find("try again in 1 s"), std::string::npos) << refused.body;
  std::this_thread::sleep_for(600ms);  // two a second: one token is back after half a second
  EXPECT_EQ(client.send(protocol::kSignUp, signUpFields()).status, 200);
}

TEST(RateLimits, ATrustedFrontNamesTheClientAndNobodyElseCan) {
  ServerProcess server;
  ASSERT_TRUE(server.start({"--rate", "signup=1/600", "--trusted-proxy", "127.0.0.1"}));
  struct Case {
    const char* what;
    std::string source;
    std::string realIp;
    int status;
  };
  const Case cases[] = {
      {"front, first player", "127.0.0.1", "198.51.100.1", 200},
      {"front, same player again", "127.0.0.1", "198.51.100.1", 429},
      {"front, another player", "127.0.0.1", "198.51.100.2", 200},
      {"front, IPv6 player", "127.0.0.1", "2001:db8:0:1::1", 200},
      {"front, same IPv6 /64", "127.0.0.1", "2001:db8:0:1::2", 429},
      {"front, another /64", "127.0.0.1", "2001:db8:0:2::1", 200},
      // A front that names no client gets a refusal, not a bucket that all such requests share.
      {"front, header not an address", "127.0.0.1", "nonsense", 400},
      {"front, no header", "127.0.0.1", "", 400},
      {"front, an address with a port", "127.0.0.1", "198.51.100.3:4000", 400},
      {"not a front: the header is ignored", "127.0.0.5", "198.51.100.7", 200},
      {"not a front: a new header gains nothing", "127.0.0.5", "198.51.100.8", 429},
  };
  for (const auto& c : cases) {
    HttpClient::Headers headers;
    if (!c.realIp.empty()) headers.emplace_back("X-Real-IP", c.realIp);
    const HttpClient client(server.port(), c.source, headers);
    EXPECT_EQ(client.send(protocol::kSignUp, signUpFields()).status, c.status) << c.what;
  }
}

TEST(ConnectionLimits, OneAddressCannotHoldMoreThanItsShare) {
  ServerProcess server;
  ASSERT_TRUE(server.start({"--per-address", "8"}));
  HeldConnections held;
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(held.open(localAddress(3), server.port()));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(held.closedByServer(), 1u);  // the ninth, at once
  EXPECT_EQ(HttpClient(server.port(), localAddress(4)).send(protocol::kHealth, {}).status, 200);
  held.closeAll();
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(HttpClient(server.port(), localAddress(3)).send(protocol::kHealth, {}).status, 200);
  EXPECT_NE(server.log().find("1 over the per-address cap"), std::string::npos) << server.log();
}

// The open-file limit of a small container: 400 idle connections from a few hosts would take
// every descriptor. The cap fits the limit, idle connections are closed to let new ones in,
// and the service neither spins nor stops answering.
TEST(ConnectionLimits, UnderAnOpenFileLimitOf256IdleConnectionsMakeRoom) {
  ASSERT_TRUE(raiseOwnFileLimit(1024));
  ServerProcess server;
  server.setFileLimit(256);
  ASSERT_TRUE(server.start()) << server.log();
  EXPECT_NE(server.log().find("the open-file limit of 256"), std::string::npos) << server.log();
  HeldConnections idle;
  for (int i = 0; i < 400; ++i)
    ASSERT_TRUE(idle.open(localAddress(10 + i / 50), server.port()))
        << i << ": " << std::strerror(idle.lastError());
  std::this_thread::sleep_for(300ms);
  EXPECT_GT(idle.closedByServer(), 400u - 256u);  // the oldest idle ones made room

  // Idle means idle: no accept loop spinning on a full descriptor table.
  const double cpuBefore = server.cpuSeconds();
  std::this_thread::sleep_for(1s);
  EXPECT_LT(server.cpuSeconds() - cpuBefore, 0.25);

  const HttpClient client(server.port());
  for (int i = 0; i < 3; ++i) {
    const auto asked = std::chrono::steady_clock::now();
    const auto reply = client.send(protocol::kHealth, {});
    const auto waited = std::chrono::steady_clock::now() - asked;
    EXPECT_EQ(reply.status, 200);
    EXPECT_LT(waited, 100ms);
  }
}

}  // namespace
}  // namespace dh::test

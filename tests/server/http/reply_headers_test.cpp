// What every reply of the real server carries, whoever answers it (the game's paths, the
// health check, a refusal, an unknown path, the site, the metrics address), and HEAD answered
// wherever GET is: the GET's status and length, no body.
#include <gtest/gtest.h>

#include "tests/server/support/http_client.hpp"
#include "tests/server/support/server_process.hpp"

namespace dh::test {
namespace {

constexpr const char* kNoSniff = "nosniff";

TEST(ReplyHeaders, EveryReplyForbidsTypeSniffing) {
  ServerProcess server;
  ASSERT_TRUE(server.start({"--metrics", "127.0.0.1:0", "--rate", "signup=1/600"})) << server.log();
  const HttpClient client(server.port());
  struct Case {
    const char* what;
    HttpReply reply;
  };
  const Case cases[] = {
      {"sign-up", client.send(protocol::kSignUp, signUpFields())},
      {"sign-up over its limit (429)", client.send(protocol::kSignUp, signUpFields())},
      {"race list", raceListPage(client, 3, 1)},
      {"download of no race (404)", download(client, "99")},
      {"health", client.get("/health")},
      {"unknown path (404)", client.get("/no/such/path")},
      {"wrong method (405)", client.get(std::string(protocol::kSignUp.path))},
      {"malformed form (400)", client.postRaw(std::string(protocol::kRaceList.path), "%zz")},
      {"body too large (413)",
       client.postRaw(std::string(protocol::kUpload.path), std::string(200'000, 'a'))},
      {"site home", client.get("/")},
      {"site style sheet", client.get("/site/site.css")},
      {"board", client.post("/leaderboards/board.php", {{"track", "1"}})},
      {"metrics", HttpClient(server.metricsPort()).get("/metrics")},
      {"metrics address, other path (404)", HttpClient(server.metricsPort()).get("/health")},
  };
  for (const Case& c : cases) {
    EXPECT_NE(c.reply.status, 0) << c.what;
    EXPECT_EQ(c.reply.header("X-Content-Type-Options"), kNoSniff) << c.what << ' ' << c.reply.status;
  }
}

TEST(ReplyHeaders, HeadIsAnsweredWhereGetIsWithoutTheBody) {
  ServerProcess server;
  ASSERT_TRUE(server.start({"--metrics", "127.0.0.1:0"})) << server.log();
  const HttpClient client(server.port());
  struct Case {
    const char* what;
    unsigned short port;
    std::string target;
  };
  const Case cases[] = {
      {"health", server.port(), "/health"},
      {"download of no race", server.port(), std::string(protocol::kDownload.path) + "?RaceID=7"},
      {"unknown path", server.port(), "/no/such/path"},
      {"site home", server.port(), "/"},
      {"a track's page", server.port(), "/track/1"},
      {"players", server.port(), "/players?name=Ann"},
      {"style sheet", server.port(), "/site/site.css"},
      {"metrics", server.metricsPort(), "/metrics"},
  };
  for (const Case& c : cases) {
    const HttpReply got = HttpClient(c.port).get(c.target);
    const HttpReply head = HttpClient(c.port).head(c.target);
    EXPECT_EQ(head.status, got.status) << c.what;
    EXPECT_NE(head.status, 405) << c.what;
    EXPECT_TRUE(head.body.empty()) << c.what;
    // The metrics page changes with every request (this one counted too); the others do not.
    if (c.port == server.port())
      EXPECT_EQ(head.header("Content-Length"), std::to_string(got.body.size())) << c.what;
    else
      EXPECT_FALSE(head.header("Content-Length").empty());
    EXPECT_EQ(head.header("Content-Type"), got.header("Content-Type")) << c.what;
  }
  // Where only POST is answered, HEAD is refused as GET is.
  EXPECT_EQ(client.head(std::string(protocol::kSignUp.path)).status, 405);
}

}  // namespace
}  // namespace dh::test

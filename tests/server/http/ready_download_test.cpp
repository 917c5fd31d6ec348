// Downloads go out as blocks the store keeps ready (the reply's head in front of the recording):
// such a reply must be byte for byte the reply the service makes on the spot for any other
// request, the same head fields as every other reply, and the recording exactly as uploaded,
// on the first download (read from the database) as on later ones (from memory), on a
// connection kept alive as on one that closes.
#include <gtest/gtest.h>

#include <map>

#include "tests/server/support/genuine_race.hpp"
#include "tests/server/support/http_client.hpp"
#include "tests/server/support/server_process.hpp"

namespace dh::test {
namespace {

struct RawReply {
  std::string statusLine;
  std::map<std::string, std::string> fields;  // names as sent
  std::string body;
};

// Splits the replies one connection received, one after another, each by its Content-Length.
std::vector<RawReply> splitReplies(std::string raw) {
  std::vector<RawReply> replies;
  while (!raw.empty()) {
    const auto end = raw.find("\r\n\r\n");
    if (end == std::string::npos) break;
    RawReply reply;
    std::string head = raw.substr(0, end + 2);
    const auto firstLine = head.find("\r\n");
    reply.statusLine = head.substr(0, firstLine);
    for (auto at = firstLine + 2; at < head.size();) {
      const auto lineEnd = head.find("\r\n", at);
      const std::string line = head.substr(at, lineEnd - at);
      const auto colon = line.find(": ");
      reply.fields[line.substr(0, colon)] = line.substr(colon + 2);
      at = lineEnd + 2;
    }
    const std::size_t length = std::stoul(reply.fields["Content-Length"]);
    reply.body = raw.substr(end + 4, length);
    raw.erase(0, end + 4 + length);
    replies.push_back(std::move(reply));
  }
  return replies;
}

std::string get(const std::string& target, const std::string& version, const std::string& connection) {
  std::string request = "GET " + target + " " + version + "\r\nHost: 127.0.0.1\r\n";
  if (!connection.empty()) request += "Connection: " + connection + "\r\n";
  return request + "\r\n";
}

class ReadyDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start()) << server.log();
    const auto player = signUp(client());
    ASSERT_FALSE(player.id.empty());
    const GenuineDriving driving{.track = 4};
    race = driveGhostRace(driving, 1);
    const auto stored = client().send(protocol::kUpload, genuineUpload(player.id, driving, 1, race));
    ASSERT_EQ(stored.status, 200) << stored.body;
    target = "/marlok2/download.php?RaceID=" + stored.body.substr(3);
  }
  HttpClient client() const { return HttpClient(server.port()); }

  ServerProcess server;
  GhostRaceRun race;
  std::string target;
};

TEST_F(ReadyDownloadTest, SentAsTheReplyMadeOnTheSpotWouldBe) {
  // On one connection: the first download reads the database, the second comes from memory, the
  // health check is a reply made on the spot, and the last download closes the connection, so
  // its reply is made on the spot too.
  const std::string raw = client().raw(get(target, "HTTP/1.1", "") + get(target, "HTTP/1.1", "keep-alive") +
                                       get("/health", "HTTP/1.1", "") + get(target, "HTTP/1.1", "close"));
  const auto replies = splitReplies(raw);
  ASSERT_EQ(replies.size(), 4u) << raw.substr(0, 400);
  const RawReply& made = replies[3];
  EXPECT_EQ(made.fields.at("Connection"), "close");
  for (const int ready : {0, 1}) {
    SCOPED_TRACE(ready);
    EXPECT_EQ(replies[ready].statusLine, "HTTP/1.1 200 OK");
    EXPECT_TRUE(replies[ready].body == race.recording);
    auto expected = made.fields;
    expected.erase("Connection");
    EXPECT_EQ(replies[ready].fields, expected);
  }
  // Every field the health check's reply carries, the downloads carry with the same value.
  auto health = replies[2].fields;
  health.erase("Content-Length");
  for (const auto& [name, value] : health) EXPECT_EQ(replies[0].fields.at(name), value) << name;
  EXPECT_TRUE(made.body == race.recording);
}

TEST_F(ReadyDownloadTest, OtherVersionsGetTheRecordingAlone) {
  struct Case {
    const char* version;
    const char* connection;
    const char* statusLine;
    bool staysOpen;
  };
  const Case cases[] = {
      {"HTTP/1.0", "", "HTTP/1.0 200 OK", false},
      {"HTTP/1.0", "keep-alive", "HTTP/1.0 200 OK", true},
      {"HTTP/1.1", "close", "HTTP/1.1 200 OK", false},
  };
  ASSERT_TRUE(download(client(), target.substr(target.find('=') + 1)).body == race.recording);  // kept now
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " " + c.connection);
    // A connection kept open is closed by a health check after the download.
    const auto replies = splitReplies(client().raw(get(target, c.version, c.connection) +
                                                   (c.staysOpen ? get("/health", "HTTP/1.0", "") : "")));
    ASSERT_EQ(replies.size(), c.staysOpen ? 2u : 1u);
    EXPECT_EQ(replies[0].statusLine, c.statusLine);
    EXPECT_EQ(replies[0].fields.at("Content-Length"), std::to_string(race.recording.size()));
    EXPECT_TRUE(replies[0].body == race.recording);
  }
  // A HEAD on a connection kept alive: the head that the GET would have, and no body.
  const std::string head = client().raw("HEAD " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" +
                                        get("/health", "HTTP/1.1", "close"));
  const auto end = head.find("\r\n\r\n");
  ASSERT_NE(end, std::string::npos);
  EXPECT_NE(head.find("Content-Length: " + std::to_string(race.recording.size()) + "\r\n"),
            std::string::npos);
  EXPECT_EQ(head.compare(end + 4, 8, "HTTP/1.1"), 0) << head.substr(0, 300);  // the health check's reply next
}

}  // namespace
}  // namespace dh::test

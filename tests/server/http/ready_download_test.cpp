// Downloads go out as blocks the store keeps ready (the reply's head in front of the recording):
// such a reply must be byte for byte the reply the service makes on the spot for any other
// request, the same head fields as every other reply, and the recording exactly as uploaded,
// on the first download (read from the database) as on later ones (from memory), on a
// connection kept alive as on one that closes.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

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

// A plain socket connected to the server on loopback, with a receive window of `window` bytes
// when given (0: the system's); -1 when it could not connect.
int connectTo(unsigned short port, int window = 0) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (window > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(port);
  server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0) return fd;
  ::close(fd);
  return -1;
}

// A client with a small receive window that sends all its requests and only then, after a
// pause, reads: the server's socket fills long before the last reply, so replies go out in
// parts as the client takes them. Returns what it read until the server closed.
std::string slowReader(unsigned short port, const std::string& requests) {
  const int fd = connectTo(port, 4096);
  std::string received;
  if (fd >= 0 && ::write(fd, requests.data(), requests.size()) == static_cast<ssize_t>(requests.size())) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const timeval wait{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char chunk[1024];  // small reads: the window opens a little at a time
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
      received.append(chunk, static_cast<std::size_t>(n));
  }
  if (fd >= 0) ::close(fd);
  return received;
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

// A race asked for again and again on one connection: each reply the whole of it, with its log
// line like any other.
TEST_F(ReadyDownloadTest, ARaceAskedForAgainAndAgainGoesOutWholeEachTime) {
  constexpr int kDownloads = 20;
  std::string requests;
  for (int i = 0; i < kDownloads; ++i) requests += get(target, "HTTP/1.1", "");
  const auto replies = splitReplies(client().raw(requests + get("/health", "HTTP/1.1", "close")));
  ASSERT_EQ(replies.size(), kDownloads + 1u);
  for (int i = 0; i < kDownloads; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(replies[i].statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(replies[i].fields, replies[0].fields);
    EXPECT_TRUE(replies[i].body == race.recording);
  }
  const std::string log = server.log();
  std::size_t lines = 0;
  for (auto at = log.find("GET /marlok2/download.php 200"); at != std::string::npos;
       at = log.find("GET /marlok2/download.php 200", at + 1))
    ++lines;
  EXPECT_GE(lines, static_cast<std::size_t>(kDownloads));
}

// A client that reads slowly takes the ready replies in parts: each still arrives whole, in order,
// and the connection goes on to the next request.
TEST_F(ReadyDownloadTest, ASlowReaderGetsEveryReadyReplyWhole) {
  const std::size_t downloads = 64 + 8 * 1024 * 1024 / race.recording.size();  // more than the sockets hold
  std::string requests;
  for (std::size_t i = 0; i < downloads; ++i) requests += get(target, "HTTP/1.1", "");
  requests += get("/health", "HTTP/1.1", "close");
  const auto replies = splitReplies(slowReader(server.port(), requests));
  ASSERT_EQ(replies.size(), downloads + 1);
  for (std::size_t i = 0; i < downloads; ++i) {
    if (replies[i].body == race.recording && replies[i].statusLine == "HTTP/1.1 200 OK") continue;
    ADD_FAILURE() << "reply " << i << ": " << replies[i].statusLine << ", " << replies[i].body.size()
                  << " bytes";
    break;
  }
  EXPECT_EQ(replies.back().statusLine, "HTTP/1.1 200 OK");
}

// Players who leave in the middle of their downloads (the socket gone under a reply being sent)
// leave the service answering everyone else.
TEST_F(ReadyDownloadTest, ClientsLeavingMidReplyLeaveTheServiceAnswering) {
  std::string requests;
  for (int i = 0; i < 200; ++i) requests += get(target, "HTTP/1.1", "");
  for (int round = 0; round < 10; ++round) client().raw(requests, 20);
  // And some that leave without a word: a reset in the middle of the replies.
  for (int round = 0; round < 40; ++round) {
    const int fd = connectTo(server.port());
    ASSERT_GE(fd, 0);
    if (::write(fd, requests.data(), requests.size()) > 0) {
      char some[30000];
      (void)::read(fd, some, static_cast<std::size_t>(round) * 700 + 1);
      const linger reset{1, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }
    ::close(fd);
  }
  const auto health = client().send(protocol::kHealth, {});
  EXPECT_EQ(health.status, 200);
}

}  // namespace
}  // namespace dh::test

// Bad input that the HTTP layer meets (bodies and headers too large, requests that stall, many
// clients at once) gets a one-line error and leaves the service running and unchanged.
#include <thread>

#include "server/limits/body_limit.hpp"
#include "tests/server/support/service_fixture.hpp"

namespace dh::test {
namespace {

using RobustnessTest = ServiceTest;

TEST_F(RobustnessTest, BodiesOverTheLargestUploadAndHugeHeadersAreRefused) {
  // Refused from the announced length alone, before a byte of the body is read.
  const auto big = client().raw(
      "POST /marlok2/create.php HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
      "Content-Length: " +
      std::to_string(server::kLargestUploadBody + 1) + "\r\n\r\n");
  EXPECT_EQ(big.rfind("HTTP/1.1 413", 0), 0u) << big;
  // A body of exactly the largest upload's size is read (and then refused for what it says).
  const auto full =
      client().postRaw(protocol::kUpload.path, "a=" + std::string(server::kLargestUploadBody - 2, 'x'));
  EXPECT_EQ(full.status, 400) << full.body;
  // Sent in chunks, the limit holds as well.
  std::string chunked = "POST /marlok2/create.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
  const std::string piece(64 * 1024, 'y');
  char size[16];
  std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
  for (std::size_t sent = 0; sent <= server::kLargestUploadBody; sent += piece.size())
    chunked += size + piece + "\r\n";
  chunked += "0\r\n\r\n";
  const auto overChunked = client().raw(chunked);
  EXPECT_EQ(overChunked.rfind("HTTP/1.1 413", 0), 0u) << overChunked.substr(0, 80);
  const auto header =
      client().raw("GET /health HTTP/1.1\r\nHost: x\r\nX-Fill: " + std::string(64 * 1024, 'z') + "\r\n\r\n");
  EXPECT_EQ(header.rfind("HTTP/1.1 431", 0), 0u) << header.substr(0, 80);
  const auto garbage = client().raw("NOT HTTP AT ALL\r\n\r\n");
  EXPECT_EQ(garbage.rfind("HTTP/1.1 400", 0), 0u) << garbage;
  EXPECT_EQ(client().send(protocol::kHealth, {}).status, 200);
}

TEST(RobustnessTimeouts, ASlowClientIsCutOffAfterTheReadTimeout) {
  ServerProcess server;
  ASSERT_TRUE(server.start({"--timeout", "300"}));
  const HttpClient client(server.port());
  const auto started = std::chrono::steady_clock::now();
  // Half a request, then silence: the server closes the connection, it does not wait forever.
  const auto reply =
      client.raw("POST /marlok2/getraces.php HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\nab", 5000);
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_TRUE(reply.empty()) << reply;
  EXPECT_LT(waited, std::chrono::seconds(3));
  EXPECT_GE(waited, std::chrono::milliseconds(250));
  EXPECT_EQ(client.send(protocol::kHealth, {}).status, 200);
}

TEST_F(RobustnessTest, KeepsServingUnderManyConcurrentClients) {
  const auto ann = player("Ann");
  ASSERT_EQ(upload(ann, 1).status, 200);
  std::atomic<int> good{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 16; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        const auto reply = (t % 2 == 0) ? raceListPage(client(), 1, 1)
                                        : client().postRaw(protocol::kUpload.path, "image_file=%%%");
        if (reply.status == (t % 2 == 0 ? 200 : 400)) ++good;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(good.load(), 16 * 20);
  EXPECT_EQ(raceList(1, 1).entries.size(), 1u);
}

}  // namespace
}  // namespace dh::test

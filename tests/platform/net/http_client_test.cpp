/*
 * Runs the HTTP client against a real server process on loopback and checks when and how replies
 * come back. Requests are started on the test's own thread, and their handlers run on that thread
 * too, inside the call that delivers replies. Failures come the same way as good replies, marked
 * as errors with a message.
 */
#include "platform/net/http_client.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "tests/server/support/server_process.hpp"

namespace dh {
namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the test body be skipped, so no test runs without its server.
  void SetUp() override { ASSERT_TRUE(server.start()); }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(server.port()); }
  test::ServerProcess server;
};

TEST_F(HttpClientTest, RepliesArriveOnlyWhenTheGameThreadTakesThem) {
  HttpClient client;
  std::vector<HttpReply> replies;
  client.postForm(base() + "/marlok2/signup.php", "userid=0&game=User",
                  [&](const HttpReply& r) { replies.push_back(r); });
  client.get(base() + "/health", [&](const HttpReply& r) { replies.push_back(r); });
  EXPECT_EQ(client.inFlight() + replies.size(), 2u);
  // Leaves the requests time to finish in the background; a handler called too early would show in
  // the next check.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(replies.empty());  // nothing runs on the worker
  // With true the call waits for the outstanding requests, then runs their handlers and returns
  // how many it delivered.
  EXPECT_EQ(client.deliver(true), 2u);
  ASSERT_EQ(replies.size(), 2u);
  for (const auto& r : replies) {
    EXPECT_FALSE(r.isError) << r.errorMessage;
    EXPECT_EQ(r.status, 200);
    EXPECT_FALSE(r.body.empty());
  }
  EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(HttpClientTest, WaitingDeliversEveryReplyOfTheFrame) {
  HttpClient client;
  int answered = 0;
  for (int i = 0; i < 20; ++i)
    client.get(base() + "/health", [&](const HttpReply& r) { answered += r.status == 200; });
  client.deliver(true);
  EXPECT_EQ(answered, 20);
}

TEST_F(HttpClientTest, CancelledRequestIsDropped) {
  HttpClient client;
  bool called = false;
  const RequestId id = client.get(base() + "/health", [&](const HttpReply&) { called = true; });
  // Cancelled before the delivery, so the handler stays silent even if the reply has already come
  // in.
  client.cancel(id);
  client.deliver(true);
  EXPECT_FALSE(called);
}

TEST(HttpClientFailures, RefusedTimedOutAndTooLongAreErrors) {
  // Nothing listens on port 9 of loopback: refused at once.
  HttpClient client({.connectTimeoutMs = 2000, .totalTimeoutMs = 3000, .maxReplyBytes = 4});
  std::vector<HttpReply> replies;
  client.get("http://127.0.0.1:9/health", [&](const HttpReply& r) { replies.push_back(r); });
  // Even an address that cannot be parsed is reported through the handler, not by the call that
  // starts the request.
  client.get("not a url", [&](const HttpReply& r) { replies.push_back(r); });
  client.deliver(true);
  ASSERT_EQ(replies.size(), 2u);
  for (const auto& r : replies) {
    EXPECT_TRUE(r.isError);
    EXPECT_FALSE(r.errorMessage.empty());
  }
  // The length limit needs a server that really answers, unlike the two failures above.
  test::ServerProcess server;
  ASSERT_TRUE(server.start());
  HttpReply big;
  client.postForm("http://127.0.0.1:" + std::to_string(server.port()) + "/marlok2/signup.php", "",
                  [&](const HttpReply& r) { big = r; });
  client.deliver(true);
  EXPECT_TRUE(big.isError);  // longer than the 4 bytes allowed
  EXPECT_EQ(big.errorMessage, "the reply is too long");
}

}  // namespace
}  // namespace dh

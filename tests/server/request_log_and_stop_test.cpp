// What the real server adds to the protocol: one log line per request that names neither the
// player nor the race, and a clean stop on SIGTERM with a client still connected.
#include <chrono>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/server/support/service_fixture.hpp"

namespace dh::test {
namespace {

using ProtocolTest = ServiceTest;

TEST_F(ProtocolTest, LogsOneLinePerRequestWithoutIdentityOrRecording) {
  const auto ann = player("Ann");
  const GenuineDriving driving{.track = 1};
  const auto race = driveGhostRace(driving, 1);
  ASSERT_EQ(client().send(protocol::kUpload, genuineUpload(ann.id, driving, 1, race)).status, 200);
  const auto log = server.log();
  EXPECT_NE(log.find("POST /marlok2/signup.php 200 "), std::string::npos) << log;
  EXPECT_NE(log.find("POST /marlok2/create.php 200 "), std::string::npos) << log;
  EXPECT_EQ(log.find(ann.id), std::string::npos) << "identity in the log";
  EXPECT_EQ(log.find(race.recording.substr(0, 40)), std::string::npos) << "recording in the log";
  EXPECT_EQ(log.find("userid"), std::string::npos);
  // Every request's line: method, path, status and the time it took in milliseconds with two
  // decimals, a reason in brackets when there is one.
  const std::regex requestLine(R"(info \[server\] (GET|POST|HEAD) /\S* \d{3} \d+\.\d\d ms( \(.+\))?)");
  std::istringstream lines(log);
  int requests = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find(" /marlok2/") == std::string::npos) continue;
    ++requests;
    EXPECT_TRUE(std::regex_match(line, requestLine)) << line;
  }
  EXPECT_GE(requests, 2);
}

TEST_F(ProtocolTest, SigtermStopsCleanlyWithAClientStillConnected) {
  // A keep-alive connection that stays open must not hold the shutdown up.
  std::string answered;
  std::thread idle([&] { answered = client().raw("GET /health HTTP/1.1\r\nHost: x\r\n\r\n", 5000); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(server.terminate(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
  idle.join();
  EXPECT_EQ(answered.rfind("HTTP/1.1 200", 0), 0u) << answered;
  EXPECT_NE(server.log().find("stopped"), std::string::npos);
}

}  // namespace
}  // namespace dh::test

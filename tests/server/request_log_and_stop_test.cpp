// What the real server adds to the protocol: one log line per request that names neither the
// player nor the race, and a clean stop on SIGTERM with a client still connected.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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

// Scripts and tests wait for the port file and may stop the service at once: a SIGTERM the
// moment the file is there must still be a clean stop, never the signal's default death.
TEST(ServiceStart, ASigtermTheMomentThePortFileIsThereStopsCleanly) {
  std::string pattern = (std::filesystem::temp_directory_path() / "durnholt-stop-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  for (int round = 0; round < 10; ++round) {
    const auto portFile = folder / ("port" + std::to_string(round));
    std::vector<std::string> args{DURNHOLT_SERVER_BINARY,         "--listen",    "127.0.0.1:0",    "--db",
                                  (folder / "races.db").string(), "--port-file", portFile.string()};
    const pid_t pid = fork();
    if (pid == 0) {
      std::vector<char*> argv;
      for (auto& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      std::freopen("/dev/null", "w", stderr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    ASSERT_GT(pid, 0);
    // As soon as it shows (no sleep between looks: the earliest a script could act).
    int status = 0;
    bool exited = false;
    while (!std::filesystem::exists(portFile) && !exited) exited = waitpid(pid, &status, WNOHANG) == pid;
    ASSERT_FALSE(exited) << "the service ended before it listened";
    ::kill(pid, SIGTERM);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "round " << round << ": " << (WIFSIGNALED(status) ? "killed by signal " : "exit ")
        << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace dh::test

// The service's memory stays within its budget however many slow clients start the largest
// upload at once, and goes back when they leave. Measured from /proc; not run under the
// sanitizers, whose shadow memory would be measured with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

#include "server/limits/body_limit.hpp"
#include "tests/server/support/held_connections.hpp"
#include "tests/server/support/http_client.hpp"
#include "tests/server/support/server_process.hpp"

namespace dh::test {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kSlowClients = 4096;
constexpr std::size_t kBudgetBytes = 256u * 1024 * 1024;
constexpr double kMiB = 1024.0 * 1024.0;

// Waits until the resident size stops changing (the server has read, or freed, all it will);
// gives the highest size seen on the way and the size it settled at.
struct Settled {
  std::size_t highest = 0;
  std::size_t last = 0;
};
Settled settle(const ServerProcess& server) {
  Settled seen{server.residentBytes(), server.residentBytes()};
  for (int i = 0; i < 60; ++i) {
    std::this_thread::sleep_for(250ms);
    const std::size_t now = server.residentBytes();
    seen.highest = std::max(seen.highest, now);
    const bool still = now + 512 * 1024 > seen.last && now < seen.last + 512 * 1024;
    seen.last = now;
    if (still && i >= 3) break;
  }
  return seen;
}

TEST(MemoryBudget, FourThousandSlowLargestUploadsStayWithinTheBudgetAndAreFreed) {
  if (!raiseOwnFileLimit(kSlowClients + 1024)) GTEST_SKIP() << "the hard open-file limit is below 5,120";
  ServerProcess server;
  ASSERT_TRUE(server.start({"--per-address", "0", "--timeout", "120000"})) << server.log();
  const HttpClient client(server.port());
  for (int i = 0; i < 20; ++i) ASSERT_EQ(client.get("/health").status, 200);
  const std::size_t baseline = server.residentBytes();

  // Each client announces the largest upload and sends half of it, then waits.
  const std::string start =
      "POST /marlok2/create.php HTTP/1.1\r\nHost: x\r\n"
      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
      std::to_string(server::kLargestUploadBody) +
      "\r\n\r\nimage_file=" + std::string(server::kLargestUploadBody / 2, 'M');
  HeldConnections slow;
  for (std::size_t i = 0; i < kSlowClients; ++i)
    ASSERT_TRUE(slow.open("127.0.0.1", server.port())) << i << ": " << std::strerror(slow.lastError());
  slow.sendEach(start);
  const std::size_t held = settle(server).highest;
  EXPECT_EQ(slow.closedByServer(), 0u);  // all of them are held, none was turned away

  slow.closeAll();
  std::this_thread::sleep_for(1s);
  ASSERT_EQ(client.get("/health").status, 200);
  const std::size_t after = settle(server).last;

  std::printf("resident: %.1f MiB idle, %.1f MiB with %zu slow uploads, %.1f MiB after they left\n",
              baseline / kMiB, held / kMiB, kSlowClients, after / kMiB);
  EXPECT_LT(held, kBudgetBytes);
  EXPECT_LT(after, baseline + 16 * 1024 * 1024);
}

}  // namespace
}  // namespace dh::test

// The metrics page: Prometheus' text format on the --metrics address only, with the requests,
// refusals, rate-limit hits, store timings and open connections the service really saw.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <regex>
#include <thread>

#include "server/limits/limit_kinds.hpp"
#include "tests/server/support/genuine_race.hpp"
#include "tests/server/support/http_client.hpp"
#include "tests/server/support/server_process.hpp"

namespace dh::test {
namespace {

// The value of the sample `line` (metric name and labels exactly), or -1 when it is missing.
double sample(const std::string& page, const std::string& line) {
  const auto at = page.find("\n" + line + " ");
  if (at == std::string::npos) return -1;
  return std::stod(page.substr(at + line.size() + 2));
}

// Every kind of limit is labelled by its name, none by an empty one.
TEST(MetricsTest, EveryLimitKindIsLabelledByItsName) {
  ServerProcess server;
  ASSERT_TRUE(server.start({"--metrics", "127.0.0.1:0"})) << server.log();
  const std::string page = HttpClient(server.metricsPort()).get("/metrics").body;
  struct Family {
    const char* metric;
    std::span<const server::LimitKind> kinds;
  };
  const Family families[] = {{"durnholt_rate_limited_total", server::kRateKindTable},
                             {"durnholt_over_budget_total", server::kBudgetKindTable}};
  for (const Family& family : families) {
    for (const auto& kind : family.kinds)
      EXPECT_NE(page.find(std::string(family.metric) + "{kind=\"" + std::string(kind.name) + "\"} 0\n"),
                std::string::npos)
          << family.metric << ' ' << kind.name;
  }
  EXPECT_EQ(page.find("kind=\"\""), std::string::npos);
}

TEST(MetricsTest, TheMetricsAddressCountsWhatTheServiceDid) {
  ServerProcess server;
  ASSERT_TRUE(server.ownDatabase()->ok()) << server.ownDatabase()->error();
  ASSERT_TRUE(server.start({"--metrics", "127.0.0.1:0", "--rate", "signup=2/600"})) << server.log();
  ASSERT_NE(server.metricsPort(), 0) << server.log();
  const HttpClient client(server.port());
  const auto ann = signUp(client);
  ASSERT_FALSE(ann.id.empty());
  signUp(client);
  EXPECT_EQ(client.send(protocol::kSignUp, signUpFields()).status, 429);
  const GenuineDriving driving{.track = 2};
  const auto race = driveGhostRace(driving, 1);
  EXPECT_EQ(client.send(protocol::kUpload, genuineUpload(ann.id, driving, 1, race)).status, 200);
  auto broken = genuineUpload(ann.id, driving, 1, race);
  broken.pop_back();  // no carnumber
  EXPECT_EQ(client.send(protocol::kUpload, broken).status, 400);
  EXPECT_EQ(client.get("/no/such/thing?x=1").status, 404);
  // A connection held open while the page is read.
  boost::asio::io_context io;
  boost::asio::ip::tcp::socket held(io);
  held.connect({boost::asio::ip::make_address("127.0.0.1"), server.port()});

  // The handshake ends in the kernel before the service has taken the connection in: under a
  // loaded machine it may count it a moment later, so the page is read again until it does.
  const HttpClient metrics(server.metricsPort());
  auto scraped = metrics.get("/metrics");
  for (int tries = 0; tries < 100 && sample(scraped.body, "durnholt_open_connections") < 1; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    scraped = metrics.get("/metrics");
  }
  ASSERT_EQ(scraped.status, 200);
  const std::string& page = scraped.body;
  struct Expected {
    const char* line;
    double value;
  };
  const Expected expected[] = {
      {"durnholt_requests_total{path=\"/marlok2/signup.php\",status=\"200\"}", 2},
      {"durnholt_requests_total{path=\"/marlok2/signup.php\",status=\"429\"}", 1},
      {"durnholt_requests_total{path=\"/marlok2/create.php\",status=\"200\"}", 1},
      {"durnholt_requests_total{path=\"/marlok2/create.php\",status=\"400\"}", 1},
      {"durnholt_requests_total{path=\"other\",status=\"404\"}", 1},
      {"durnholt_refusals_total{reason=\"upload refused\"}", 1},
      {"durnholt_rate_limited_total{kind=\"signup\"}", 1},
      {"durnholt_rate_limited_total{kind=\"upload\"}", 0},
      {"durnholt_store_duration_seconds_count{operation=\"add_user\"}", 2},
      {"durnholt_store_duration_seconds_count{operation=\"put_race\"}", 1},
      {"durnholt_request_duration_seconds_count{path=\"/marlok2/create.php\"}", 2},
      {"durnholt_request_duration_seconds_bucket{path=\"/marlok2/create.php\",le=\"+Inf\"}", 2},
  };
  for (const auto& e : expected) EXPECT_EQ(sample(page, e.line), e.value) << e.line << "\n" << page;
  EXPECT_GE(sample(page, "durnholt_open_connections"), 1);
  // Buckets only grow, and every sample line is "name{labels} number" or "name number".
  const std::regex line(R"(([a-z_]+(\{[^}]*\})? [0-9.e+-]+|# (HELP|TYPE) .*))");
  std::istringstream lines(page);
  std::string text;
  double previous = 0;
  while (std::getline(lines, text)) {
    EXPECT_TRUE(std::regex_match(text, line)) << text;
    if (text.starts_with("durnholt_request_duration_seconds_bucket{path=\"/marlok2/signup.php\"")) {
      const double value = std::stod(text.substr(text.rfind(' ') + 1));
      EXPECT_GE(value, previous) << text;
      previous = value;
    }
  }
  // Never on the players' address.
  const auto publicPage = client.get("/metrics");
  EXPECT_EQ(publicPage.status, 404);
  EXPECT_EQ(publicPage.body.find("durnholt_"), std::string::npos);
  // Nothing else on the metrics address.
  EXPECT_EQ(download(HttpClient(server.metricsPort()), "1").status, 404);
}

}  // namespace
}  // namespace dh::test

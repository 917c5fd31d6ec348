// The service-wide budgets beside the per-address limits: however many addresses an attacker
// has behind the trusted front, the identities guessed and the sign-ups stored stay within one
// budget for the whole service, and players' own requests give back what they took.
#include <chrono>
#include <functional>
#include <random>

#include "tests/server/support/service_fixture.hpp"

namespace dh::test {
namespace {

constexpr int kAddresses = 1000;

// Client n of many, as the trusted front on 127.0.0.1 names it: each in a /64 of its own.
HttpClient throughTheFront(const ServerProcess& server, int n) {
  const std::string address = "2001:db8:" + std::to_string(n / 1000) + ":" + std::to_string(n % 1000) + "::1";
  return HttpClient(server.port(), "127.0.0.1", {{"X-Real-IP", address}});
}

bool overTheBudget(const HttpReply& reply, const std::string& what) {
  return reply.status == 429 &&
         reply.body.rfind("error: too many " + what + " across the service, please try again in ", 0) == 0;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(ServiceBudget, GuessesFromAThousandAddressesStayWithinTheServiceWideBudget) {
  ServerProcess server;
  // The per-address limits as they ship; the guesses' budget small enough to see it hold.
  ASSERT_TRUE(
      server.start({"--trusted-proxy", "127.0.0.1", "--rate", "name=10/60", "--budget", "identity=40/60"}))
      << server.log();
  std::mt19937_64 random(18);
  std::uniform_int_distribution<std::int64_t> identities(std::int64_t{1} << 32, protocol::kLargestIdentity);
  // Each address guesses by renaming and by asking a board, both well within its own limit.
  const std::function<HttpReply(const HttpClient&, const std::string&)> guesses[] = {
      [](const HttpClient& c, const std::string& id) {
        return c.send(protocol::kChangeName, changeNameFields(id, "Thief"));
      },
      [](const HttpClient& c, const std::string& id) {
        return c.send(protocol::kBoard, {{"track", "1"}, {"userid", id}});
      },
  };
  const auto start = std::chrono::steady_clock::now();
  int answered = 0, overBudget = 0, other = 0;
  for (int n = 0; n < kAddresses; ++n) {
    const HttpClient client = throughTheFront(server, n);
    for (const auto& guess : guesses) {
      const auto reply = guess(client, std::to_string(identities(random)));
      if (reply.status == 403 || reply.status == 200)
        ++answered;
      else if (overTheBudget(reply, "requests with unknown identities"))
        ++overBudget;
      else
        ++other;
    }
  }
  const double seconds = secondsSince(start);
  EXPECT_EQ(other, 0);
  EXPECT_GE(answered, 40);  // the burst
  // then 40 a minute, whatever the number of addresses
  EXPECT_LE(answered, 40 + static_cast<int>(seconds * 40 / 60) + 1) << seconds << " s";
  EXPECT_EQ(answered + overBudget, 2 * kAddresses);
  EXPECT_NE(server.log().find("(over budget)"), std::string::npos);
}

TEST(ServiceBudget, SignUpsFromAThousandAddressesStayWithinTheServiceWideBudget) {
  ServerProcess server;
  ASSERT_TRUE(
      server.start({"--trusted-proxy", "127.0.0.1", "--rate", "signup=10/600", "--budget", "signup=25/600"}))
      << server.log();
  const auto start = std::chrono::steady_clock::now();
  int stored = 0, overBudget = 0;
  for (int n = 0; n < kAddresses; ++n) {
    const auto reply = throughTheFront(server, n).send(protocol::kSignUp, signUpFields());
    if (reply.status == 200) ++stored;
    if (overTheBudget(reply, "sign-ups")) ++overBudget;
  }
  const double seconds = secondsSince(start);
  EXPECT_GE(stored, 25);
  EXPECT_LE(stored, 25 + static_cast<int>(seconds * 25 / 600) + 1) << seconds << " s";
  EXPECT_EQ(stored + overBudget, kAddresses);
}

// Only a guess is counted: a player's own renames and boards give their token back, so the
// budget is the guessers' alone. Once they have spent it, every request that names an
// identity waits (the price of a guess that never gets through).
TEST(ServiceBudget, OnlyUnknownIdentitiesSpendTheBudget) {
  ServerProcess server;
  ASSERT_TRUE(server.start({"--budget", "identity=4/600"})) << server.log();
  const HttpClient client(server.port());
  const auto ann = signUp(client);
  ASSERT_FALSE(ann.id.empty());
  struct Case {
    const char* what;
    std::function<HttpReply()> send;
    int status;
  };
  const auto rename = [&](const std::string& id) {
    return [&client, id] { return client.send(protocol::kChangeName, changeNameFields(id, "Ann")); };
  };
  const auto board = [&](const std::string& id) {
    return [&client, id] { return client.send(protocol::kBoard, {{"track", "2"}, {"userid", id}}); };
  };
  const auto nameOf = [&](const std::string& id) {
    return [&client, id] { return client.send(protocol::kAccountName, {{"userid", id}}); };
  };
  std::vector<Case> cases;
  for (int i = 0; i < 5; ++i) {
    cases.push_back({"Ann renames", rename(ann.id), 200});
    cases.push_back({"Ann asks a board she has no lap on", board(ann.id), 200});
    cases.push_back({"Ann asks her account's name", nameOf(ann.id), 200});
  }
  cases.push_back({"a guess", rename("4294967297"), 403});
  cases.push_back({"a guess at a board", board("4294967298"), 200});
  cases.push_back({"a guess at an account's name", nameOf("4294967301"), 403});
  cases.push_back({"a guess", rename("4294967299"), 403});
  cases.push_back({"the budget is spent: a guess", rename("4294967300"), 429});
  cases.push_back({"the budget is spent: Ann too", rename(ann.id), 429});
  cases.push_back({"reading needs no identity", [&] { return raceListPage(client, 1, 1); }, 200});
  cases.push_back({"a sign-up has a budget of its own",
                   [&] { return client.send(protocol::kSignUp, signUpFields()); }, 200});
  for (const Case& c : cases) {
    const auto reply = c.send();
    EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
    if (c.status == 429) EXPECT_TRUE(overTheBudget(reply, "requests with unknown identities")) << reply.body;
  }
}

}  // namespace
}  // namespace dh::test

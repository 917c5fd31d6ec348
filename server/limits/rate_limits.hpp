#pragma once
// Per-address token buckets for the requests that create or change something: sign-ups, name
// changes, uploads and best laps for the leaderboards. A bucket holds up to `burst` requests and refills at
// burst / period; an address that has used its bucket up is answered 429 until a token is back.
#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "server/limits/client_address.hpp"
#include "server/limits/token_buckets.hpp"

namespace dh::server {

enum class RateKind { SignUp, NameChange, Upload, Lap };
inline constexpr std::size_t kRateKinds = 4;

struct RateRule {
  int burst = 0;  // 0: no limit for this kind
  std::chrono::seconds period{0};
};

// Defaults sized for players, not for scripts. A phone signs up once; a household or a campus
// behind one address signs up a few at once. A name is changed now and then. A race lasts over
// a minute, so a player uploads at most about one a minute. At 10 name changes a minute an
// address tries 14,400 identities a day out of 2^53 - 2^32.
struct RateRules {
  std::array<RateRule, kRateKinds> rules{{
      {10, std::chrono::seconds(600)},  // sign-ups: 10, then one a minute
      {10, std::chrono::seconds(60)},   // name changes: 10, then one every 6 s
      {20, std::chrono::seconds(300)},  // uploads: 20, then one every 15 s
      {40, std::chrono::seconds(120)},  // laps: a few players' ten boards at once, then one every 3 s
  }};
  RateRule& operator[](RateKind kind) { return rules[static_cast<std::size_t>(kind)]; }
  const RateRule& operator[](RateKind kind) const { return rules[static_cast<std::size_t>(kind)]; }
};

std::string_view rateKindName(RateKind kind);  // "signup", "name", "upload", "lap"
std::optional<RateKind> rateKindNamed(std::string_view name);

// Parses "KIND=COUNT/SECONDS" (signup=10/600) into `rules`; false when it is not that.
bool parseRateRule(std::string_view text, RateRules& rules);

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RateLimiter(RateRules rules, std::size_t maxAddresses = 100'000);

  // Takes a token; when there is none, how long until there is one.
  std::optional<std::chrono::seconds> take(RateKind kind, const ClientAddress& address,
                                           Clock::time_point now = Clock::now());

  // The one-line reason of a refusal, as the game shows it.
  static std::string refusal(RateKind kind, std::chrono::seconds wait);

 private:
  TokenBuckets<ClientAddress, kRateKinds, ClientAddressHash> buckets_;
};

}  // namespace dh::server

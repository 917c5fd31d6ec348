#pragma once
// Per-address token buckets for the requests that create or change something (sign-ups, name
// changes, uploads and best laps for the leaderboards) and for an identity asked of a board;
// the kinds and their defaults are limit_kinds.hpp's. A bucket holds up to `burst` requests and refills at
// burst / period; an address that has used its bucket up is answered 429 until a token is back.
#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "server/limits/client_address.hpp"
#include "server/limits/limit_kinds.hpp"
#include "server/limits/token_buckets.hpp"

namespace dh::server {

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

// The budget a per-address kind also draws on: a sign-up the sign-ups', every request that
// names an identity (a rename, an upload, a lap, a board asked for a player) the unknown
// identities'.
constexpr BudgetKind budgetOf(RateKind kind) {
  return kind == RateKind::SignUp ? BudgetKind::SignUp : BudgetKind::UnknownIdentity;
}

// The service-wide budgets: one bucket of each kind for all addresses together. A request that
// may count takes a token before it is answered and gives it back when it did not count (a
// known identity), so requests in flight at once cannot overdraw the budget.
class ServiceBudget {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ServiceBudget(BudgetRules rules);

  std::optional<std::chrono::seconds> take(BudgetKind kind, Clock::time_point now = Clock::now());
  void giveBack(BudgetKind kind);

  static std::string refusal(BudgetKind kind, std::chrono::seconds wait);

 private:
  TokenBuckets<int, kBudgetKinds> buckets_;
};

}  // namespace dh::server

/*
 * Turns configured burst-and-period rules into token buckets, and the buckets' fractional waits
 * into whole seconds and refusal texts. Both limiters take the same path: the kind's enum value
 * picks the bucket, an empty result admits the request and a wait refuses it. They differ in the
 * key, a client address in one and a single shared key in the other.
 */
#include "server/limits/rate_limits.hpp"

#include <algorithm>
#include <cmath>

namespace dh::server {
namespace {

template <std::size_t N>
std::array<BucketRule, N> bucketRules(const std::array<RateRule, N>& rules) {
  std::array<BucketRule, N> out;
  for (std::size_t i = 0; i < N; ++i) {
    const RateRule& rule = rules[i];
    // The cast keeps the division fractional: a burst of 30 with a period count of 60 gives 0.5
    // tokens a second.
    out[i] = {static_cast<double>(rule.burst),
              rule.period.count() > 0 ? rule.burst / static_cast<double>(rule.period.count()) : 0};
  }
  return out;
}

// Rounds up so the token is back by the time told: 0.2 tokens left at 0.5 a second is 1.6 s, told
// as 2.
std::chrono::seconds wholeSeconds(double wait) {
  return std::chrono::seconds(static_cast<long>(std::ceil(wait)));
}

std::string tryAgainIn(std::chrono::seconds wait) {
  return ", please try again in " + std::to_string(std::max<long>(1, wait.count())) + " s";
}

}  // namespace

RateLimiter::RateLimiter(RateRules rules, std::size_t maxAddresses)
    : buckets_(bucketRules(rules.rules), maxAddresses) {}

std::optional<std::chrono::seconds> RateLimiter::take(RateKind kind, const ClientAddress& address,
                                                      Clock::time_point now) {
  const auto wait = buckets_.take(address, static_cast<std::size_t>(kind), now);
  if (!wait) return std::nullopt;
  return wholeSeconds(*wait);
}

std::string RateLimiter::refusal(RateKind kind, std::chrono::seconds wait) {
  return "too many " + std::string(kRateKindTable[static_cast<std::size_t>(kind)].counts) +
         " from your address" + tryAgainIn(wait);
}

// Both take() and giveBack() use key 0, so room for one key is enough and the table never has to
// forget it.
ServiceBudget::ServiceBudget(BudgetRules rules) : buckets_(bucketRules(rules.rules), 1) {}

std::optional<std::chrono::seconds> ServiceBudget::take(BudgetKind kind, Clock::time_point now) {
  const auto wait = buckets_.take(0, static_cast<std::size_t>(kind), now);
  if (!wait) return std::nullopt;
  return wholeSeconds(*wait);
}

void ServiceBudget::giveBack(BudgetKind kind) {
  buckets_.giveBack(0, static_cast<std::size_t>(kind));
}

std::string ServiceBudget::refusal(BudgetKind kind, std::chrono::seconds wait) {
  return "too many " + std::string(kBudgetKindTable[static_cast<std::size_t>(kind)].counts) +
         " across the service" + tryAgainIn(wait);
}

}  // namespace dh::server

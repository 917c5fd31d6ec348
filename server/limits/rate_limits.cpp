/*
 * Maps request kinds to their names, reads rules from text and runs the token buckets behind the
 * per-address limits. The constructor turns each burst and period into a bucket rule once; take()
 * then leaves the decision to TokenBuckets and rounds the wait, which refusal() puts into words.
 */
#include "server/limits/rate_limits.hpp"

#include <algorithm>
#include <cmath>

#include "formats/numbers.hpp"

namespace dh::server {
namespace {

// Both tables are indexed by RateKind, so their order must follow the enum.
constexpr std::string_view kNames[kRateKinds] = {"signup", "name", "upload", "lap"};
constexpr std::string_view kWhat[kRateKinds] = {"sign-ups", "name changes", "uploads", "laps"};

}  // namespace

std::string_view rateKindName(RateKind kind) {
  return kNames[static_cast<std::size_t>(kind)];
}

std::optional<RateKind> rateKindNamed(std::string_view name) {
  for (std::size_t i = 0; i < kRateKinds; ++i)
    if (kNames[i] == name) return static_cast<RateKind>(i);
  return std::nullopt;
}

bool parseRateRule(std::string_view text, RateRules& rules) {
  const auto equals = text.find('=');
  const auto slash = text.find('/');
  if (equals == std::string_view::npos || slash == std::string_view::npos || slash < equals) return false;
  const auto kind = rateKindNamed(text.substr(0, equals));
  const auto count = format::parseWhole(text.substr(equals + 1, slash - equals - 1));
  const auto seconds = format::parseWhole(text.substr(slash + 1));
  // A count of 0 is valid and switches the kind's limit off; a period must be at least one second,
  // as it becomes a divisor. On false, the rules stay untouched.
  if (!kind || !count || !seconds || *count < 0 || *count > 1'000'000 || *seconds < 1 || *seconds > 86'400)
    return false;
  rules[*kind] = {static_cast<int>(*count), std::chrono::seconds(*seconds)};
  return true;
}

namespace {

std::array<BucketRule, kRateKinds> bucketRules(const RateRules& rules) {
  std::array<BucketRule, kRateKinds> out;
  for (std::size_t i = 0; i < kRateKinds; ++i) {
    const RateRule& rule = rules.rules[i];
    // 20 uploads in 300 s give a refill of 20 / 300 tokens a second, one every 15 s.
    out[i] = {static_cast<double>(rule.burst),
              rule.period.count() > 0 ? rule.burst / static_cast<double>(rule.period.count()) : 0};
  }
  return out;
}

}  // namespace

RateLimiter::RateLimiter(RateRules rules, std::size_t maxAddresses)
    : buckets_(bucketRules(rules), maxAddresses) {}

std::optional<std::chrono::seconds> RateLimiter::take(RateKind kind, const ClientAddress& address,
                                                      Clock::time_point now) {
  const auto wait = buckets_.take(address, static_cast<std::size_t>(kind), now);
  if (!wait) return std::nullopt;
  // Rounded up, so that no client is told to come back too early: with 0.05 of an upload token
  // left the wait is 14.25 s, told as 15.
  return std::chrono::seconds(static_cast<long>(std::ceil(*wait)));
}

std::string RateLimiter::refusal(RateKind kind, std::chrono::seconds wait) {
  return "too many " + std::string(kWhat[static_cast<std::size_t>(kind)]) +
         " from your address, please try again in " + std::to_string(std::max<long>(1, wait.count())) + " s";
}

}  // namespace dh::server

#include "server/limits/rate_limits.hpp"

#include <algorithm>
#include <cmath>

#include "formats/numbers.hpp"

namespace dh::server {
namespace {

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
  if (!kind || !count || !seconds || *count < 0 || *count > 1'000'000 || *seconds < 1 || *seconds > 86'400)
    return false;
  rules[*kind] = {static_cast<int>(*count), std::chrono::seconds(*seconds)};
  return true;
}

RateLimiter::RateLimiter(RateRules rules, std::size_t maxAddresses)
    : rules_(rules), maxAddresses_(std::max<std::size_t>(1, maxAddresses)) {}

double RateLimiter::refilled(const Bucket& bucket, const RateRule& rule, Clock::time_point now) const {
  const double perSecond = rule.burst / static_cast<double>(rule.period.count());
  const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
  return std::min<double>(rule.burst, bucket.tokens + elapsed * perSecond);
}

std::optional<std::chrono::seconds> RateLimiter::take(RateKind kind, const ClientAddress& address,
                                                      Clock::time_point now) {
  const RateRule& rule = rules_[kind];
  if (rule.burst <= 0) return std::nullopt;
  std::lock_guard lock(mutex_);
  if (entries_.size() >= maxAddresses_ && !entries_.contains(address)) forgetRested(now);
  auto [at, added] = entries_.try_emplace(address);
  if (added) {
    for (std::size_t i = 0; i < kRateKinds; ++i)
      at->second.buckets[i] = {static_cast<double>(rules_.rules[i].burst), now};
  }
  Bucket& bucket = at->second.buckets[static_cast<std::size_t>(kind)];
  bucket.tokens = refilled(bucket, rule, now);
  bucket.updated = now;
  if (bucket.tokens >= 1) {
    bucket.tokens -= 1;
    return std::nullopt;
  }
  const double perSecond = rule.burst / static_cast<double>(rule.period.count());
  return std::chrono::seconds(static_cast<long>(std::ceil((1 - bucket.tokens) / perSecond)));
}

void RateLimiter::forgetRested(Clock::time_point now) {
  std::erase_if(entries_, [&](const auto& entry) {
    for (std::size_t i = 0; i < kRateKinds; ++i)
      if (refilled(entry.second.buckets[i], rules_.rules[i], now) < rules_.rules[i].burst) return false;
    return true;
  });
  // Still nearly full of busy addresses: some go (a forgotten address starts again with a full
  // bucket, the price of a bounded table), a tenth at once so the scan above stays rare.
  while (entries_.size() > maxAddresses_ - maxAddresses_ / 10 - 1) entries_.erase(entries_.begin());
}

std::string RateLimiter::refusal(RateKind kind, std::chrono::seconds wait) {
  return "too many " + std::string(kWhat[static_cast<std::size_t>(kind)]) +
         " from your address, please try again in " + std::to_string(std::max<long>(1, wait.count())) + " s";
}

}  // namespace dh::server

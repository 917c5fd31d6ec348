#pragma once
// Token buckets by key (a client address, a player's identity), one bucket for each of `Kinds`
// kinds of request: a bucket holds up to `burst` tokens and gets them back at `perSecond`; a
// request takes one, and is refused while its bucket is empty. Thread-safe. The table is
// bounded: when it is full it forgets the keys whose buckets are all full again (they hold
// nothing worth keeping), and when busy keys still fill most of it, some of those (a forgotten
// key starts again with full buckets: the price of a bounded table).
#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace dh::server {

struct BucketRule {
  double burst = 0;  // 0 or less: no limit
  double perSecond = 0;
};

template <class Key, std::size_t Kinds = 1, class Hash = std::hash<Key>>
class TokenBuckets {
 public:
  using Clock = std::chrono::steady_clock;

  TokenBuckets(std::array<BucketRule, Kinds> rules, std::size_t maxKeys)
      : rules_(rules), maxKeys_(std::max<std::size_t>(1, maxKeys)) {}

  // Takes one token of `kind` for `key`; when there is none, the seconds until there is one.
  std::optional<double> take(const Key& key, std::size_t kind = 0, Clock::time_point now = Clock::now()) {
    const BucketRule& rule = rules_[kind];
    if (rule.burst <= 0) return std::nullopt;
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= maxKeys_ && !buckets_.contains(key)) forgetRested(now);
    auto [at, added] = buckets_.try_emplace(key);
    if (added) {
      for (std::size_t i = 0; i < Kinds; ++i) at->second[i] = {rules_[i].burst, now};
    }
    Bucket& bucket = at->second[kind];
    bucket.tokens = refilled(bucket, rule, now);
    bucket.updated = now;
    if (bucket.tokens >= 1) {
      bucket.tokens -= 1;
      return std::nullopt;
    }
    return (1 - bucket.tokens) / rule.perSecond;
  }

  // Returns a token taken for a request that turned out not to count (up to the burst).
  void giveBack(const Key& key, std::size_t kind = 0) {
    const BucketRule& rule = rules_[kind];
    if (rule.burst <= 0) return;
    std::lock_guard lock(mutex_);
    const auto at = buckets_.find(key);
    if (at != buckets_.end()) at->second[kind].tokens = std::min(rule.burst, at->second[kind].tokens + 1);
  }

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point updated;
  };

  static double refilled(const Bucket& bucket, const BucketRule& rule, Clock::time_point now) {
    const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
    return std::min(rule.burst, bucket.tokens + std::max(0.0, elapsed) * rule.perSecond);
  }

  void forgetRested(Clock::time_point now) {
    std::erase_if(buckets_, [&](const auto& entry) {
      for (std::size_t i = 0; i < Kinds; ++i)
        if (rules_[i].burst > 0 && refilled(entry.second[i], rules_[i], now) < rules_[i].burst) return false;
      return true;
    });
    // a tenth at once, so the scan above stays rare
    while (buckets_.size() > maxKeys_ - maxKeys_ / 10 - 1) buckets_.erase(buckets_.begin());
  }

  const std::array<BucketRule, Kinds> rules_;
  const std::size_t maxKeys_;
  std::mutex mutex_;
  std::unordered_map<Key, std::array<Bucket, Kinds>, Hash> buckets_;
};

}  // namespace dh::server

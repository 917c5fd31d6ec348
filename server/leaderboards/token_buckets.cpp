/*
 * Keeps a fractional token count per key and works out the refill only when a key is used or the
 * table is swept, so no timer is needed.
 */
#include "server/leaderboards/token_buckets.hpp"

#include <algorithm>

namespace dh::server {

double TokenBuckets::refilled(const Bucket& bucket, Clock::time_point now) const {
  const double earned = std::chrono::duration<double>(now - bucket.updated) / refill_;
  // A caller may read its clock before another's update, so negative time earns nothing. With a
  // one-second refill, 0.5 tokens after 2.5 s become 3, if the burst allows.
  return std::min(burst_, bucket.tokens + std::max(0.0, earned));
}

void TokenBuckets::forgetFull(Clock::time_point now) {
  std::erase_if(buckets_, [&](const auto& entry) { return refilled(entry.second, now) >= burst_; });
}

bool TokenBuckets::take(long long key, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (buckets_.size() >= kSweepAt) forgetFull(now);
  auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
  Bucket& bucket = it->second;
  bucket.tokens = refilled(bucket, now);
  bucket.updated = now;
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

}  // namespace dh::server

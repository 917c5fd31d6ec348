#pragma once
// Token buckets by key (a player's identity): each key may spend `burst` requests at once and
// gets one back every `refill`. Thread-safe; the table forgets keys whose bucket is full again,
// so it stays small however many players come and go.
#include <chrono>
#include <cstddef>
#include <mutex>
#include <unordered_map>

namespace dh::server {

class TokenBuckets {
 public:
  using Clock = std::chrono::steady_clock;

  TokenBuckets(double burst, Clock::duration refill) : burst_(burst), refill_(refill) {}

  // Takes one token of `key`; false when its bucket is empty.
  bool take(long long key, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point updated;
  };
  double refilled(const Bucket& bucket, Clock::time_point now) const;
  void forgetFull(Clock::time_point now);

  const double burst_;
  const Clock::duration refill_;
  std::mutex mutex_;
  std::unordered_map<long long, Bucket> buckets_;
  static constexpr std::size_t kSweepAt = 65536;
};

}  // namespace dh::server

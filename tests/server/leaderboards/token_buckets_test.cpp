// Token buckets: a burst, then one request per refill, per key.
#include "server/leaderboards/token_buckets.hpp"

#include <gtest/gtest.h>

namespace dh::server {
namespace {

using namespace std::chrono_literals;

TEST(TokenBuckets, ABurstThenOnePerRefillForEachKeyApart) {
  TokenBuckets buckets(3, 1s);
  const auto t0 = TokenBuckets::Clock::time_point{} + 100s;
  struct Step {
    long long key;
    std::chrono::milliseconds at;
    bool taken;
  };
  const Step steps[] = {
      {1, 0ms, true},     {1, 0ms, true},     {1, 0ms, true},     {1, 10ms, false},  // burst of three spent
      {2, 10ms, true},                                                               // another key is apart
      {1, 990ms, false},  {1, 1020ms, true},  {1, 1030ms, false},  // one back after a second
      {1, 10000ms, true}, {1, 10000ms, true}, {1, 10000ms, true}, {1, 10000ms, false},  // full, not more
  };
  int index = 0;
  for (const auto& step : steps)
    EXPECT_EQ(buckets.take(step.key, t0 + step.at), step.taken) << "step " << index++;
}

}  // namespace
}  // namespace dh::server

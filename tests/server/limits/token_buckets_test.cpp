// Token buckets: a burst, then one request per refill, per key and per kind; the table stays
// bounded.
#include "server/limits/token_buckets.hpp"

#include <gtest/gtest.h>

namespace dh::server {
namespace {

using namespace std::chrono_literals;

TEST(TokenBuckets, ABurstThenOnePerRefillForEachKeyApart) {
  TokenBuckets<long long> buckets({BucketRule{3, 1}}, 1000);
  const auto t0 = TokenBuckets<long long>::Clock::time_point{} + 100s;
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
    EXPECT_EQ(!buckets.take(step.key, 0, t0 + step.at).has_value(), step.taken) << "step " << index++;
}

TEST(TokenBuckets, KindsApartAWaitUntilTheNextTokenAndABoundedTable) {
  // two kinds: 2 at once then one every 4 s, and no limit
  TokenBuckets<int, 2> buckets({BucketRule{2, 0.25}, BucketRule{0, 0}}, 10);
  const auto t0 = TokenBuckets<int, 2>::Clock::time_point{} + 100s;
  EXPECT_FALSE(buckets.take(7, 0, t0));
  EXPECT_FALSE(buckets.take(7, 0, t0));
  const auto wait = buckets.take(7, 0, t0 + 1s);
  ASSERT_TRUE(wait);
  EXPECT_NEAR(*wait, 3, 1e-9) << "a quarter token back after a second, a whole one after four";
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(buckets.take(7, 1, t0)) << "the other kind is unlimited";

  // Rested keys are forgotten first: key 7, still empty, keeps its state while 9 others come
  // and go (their buckets full again a minute later).
  for (int key = 100; key < 109; ++key) EXPECT_FALSE(buckets.take(key, 0, t0 - 60s));
  for (int key = 200; key < 205; ++key) EXPECT_FALSE(buckets.take(key, 0, t0 + 1s));
  EXPECT_TRUE(buckets.take(7, 0, t0 + 1s)) << "a busy key is kept";
  // Busy keys alone: the table still takes new ones (some busy ones go).
  for (int key = 300; key < 400; ++key) {
    EXPECT_FALSE(buckets.take(key, 0, t0 + 1s));
    EXPECT_FALSE(buckets.take(key, 0, t0 + 1s));
  }
}

}  // namespace
}  // namespace dh::server

#pragma once
// A latency histogram in Prometheus' form: counts of observations at or below each bound,
// their sum and their number. Lock-free; any thread may observe or read.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace dh::server {

class Histogram {
 public:
  // Upper bounds in seconds, from half a millisecond (a cached download) to ten seconds (an
  // upload stuck behind a slow disk).
  static constexpr std::array<double, 14> kBounds = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                     0.1,    0.25,  0.5,    1,     2.5,  5,     10};

  void observe(std::chrono::steady_clock::duration elapsed);
  // The _bucket, _sum and _count lines of metric `name` with the labels `labels` ("a=\"b\"" or empty).
  void write(std::string& out, std::string_view name, std::string_view labels) const;

 private:
  std::array<std::atomic<std::uint64_t>, kBounds.size()> buckets_{};  // not cumulative
  std::atomic<std::uint64_t> count_{0};
  std::atomic<std::uint64_t> sumNanoseconds_{0};
};

}  // namespace dh::server

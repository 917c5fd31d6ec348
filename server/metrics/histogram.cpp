/*
 * Sorts durations into fixed latency buckets and writes them out as Prometheus histogram lines.
 * observe raises at most one bucket, then the count and the sum; write adds the buckets up as it
 * goes, because the format wants every bound to include the smaller ones. The counters are relaxed
 * atomics, as no other data is published through them.
 */
#include "server/metrics/histogram.hpp"

#include <cstdio>

namespace dh::server {

void Histogram::observe(std::chrono::steady_clock::duration elapsed) {
  const double seconds = std::chrono::duration<double>(elapsed).count();
  for (std::size_t i = 0; i < kBounds.size(); ++i) {
    // The first bound that fits takes the observation: 3 ms is above 0.0025 and lands in the 0.005
    // bucket. Beyond 10 s no bucket is raised, but count_, printed as +Inf, still includes it.
    if (seconds <= kBounds[i]) {
      buckets_[i].fetch_add(1, std::memory_order_relaxed);
      break;
    }
  }
  count_.fetch_add(1, std::memory_order_relaxed);
  sumNanoseconds_.fetch_add(static_cast<std::uint64_t>(std::chrono::nanoseconds(elapsed).count()),
                            std::memory_order_relaxed);
}

void Histogram::write(std::string& out, std::string_view name, std::string_view labels) const {
  // The comma is needed only between the caller's labels and le: without labels the line reads
  // {le="0.005"}.
  const std::string separator = labels.empty() ? "" : ",";
  std::uint64_t cumulative = 0;
  char bound[32];
  for (std::size_t i = 0; i < kBounds.size(); ++i) {
    cumulative += buckets_[i].load(std::memory_order_relaxed);
    std::snprintf(bound, sizeof bound, "%g", kBounds[i]);
    out.append(name).append("_bucket{").append(labels).append(separator).append("le=\"").append(bound);
    out.append("\"} ").append(std::to_string(cumulative)).append("\n");
  }
  const auto count = count_.load(std::memory_order_relaxed);
  out.append(name).append("_bucket{").append(labels).append(separator).append("le=\"+Inf\"} ");
  out.append(std::to_string(count)).append("\n");
  char sum[32];
  std::snprintf(sum, sizeof sum, "%.9f",
                static_cast<double>(sumNanoseconds_.load(std::memory_order_relaxed)) / 1e9);
  const std::string braces = labels.empty() ? "" : "{" + std::string(labels) + "}";
  out.append(name).append("_sum").append(braces).append(" ").append(sum).append("\n");
  out.append(name).append("_count").append(braces).append(" ").append(std::to_string(count)).append("\n");
}

}  // namespace dh::server

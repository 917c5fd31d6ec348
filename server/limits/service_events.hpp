#pragma once
// What the limits did, for whoever counts it (the log, a metrics page). The HTTP layer reports
// every answered request and every connection or request it turned away; a service without a
// counter passes none.
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "server/limits/rate_limits.hpp"

namespace dh::server {

enum class Shed {
  PerAddress,  // the client's address already holds its share of connections
  Capacity,    // every connection is in use and none of them is idle
  FileLimit,   // the process ran out of file descriptors (accept failed)
};
inline constexpr std::size_t kShedKinds = 3;

class ServiceEvents {
 public:
  virtual ~ServiceEvents() = default;
  // A reply went out (including refusals: 400, 403, 413, 429, ...), `elapsed` after the
  // request began. `path` has no query; `refusal` is why it was refused, or empty.
  virtual void answered(std::string_view path, int status, std::chrono::steady_clock::duration elapsed,
                        std::string_view refusal) = 0;
  virtual void rateLimited(RateKind kind) = 0;
  // A request was refused because a service-wide budget was spent.
  virtual void overBudget(BudgetKind kind) = 0;
  virtual void shed(Shed why) = 0;
  // An idle keep-alive connection was closed to make room for a new one.
  virtual void reclaimedIdle() = 0;
  // A request body waited for room in the shared body budget.
  virtual void bodyWaited() = 0;
};

// Counters of the limits, readable from any thread.
class LimitCounters final : public ServiceEvents {
 public:
  void answered(std::string_view, int, std::chrono::steady_clock::duration, std::string_view) override {}
  void rateLimited(RateKind kind) override { ++limited_[static_cast<std::size_t>(kind)]; }
  void overBudget(BudgetKind kind) override { ++overBudget_[static_cast<std::size_t>(kind)]; }
  void shed(Shed why) override { ++shed_[static_cast<std::size_t>(why)]; }
  void reclaimedIdle() override { ++reclaimed_; }
  void bodyWaited() override { ++bodyWaits_; }

  std::uint64_t rateLimited(RateKind kind) const { return limited_[static_cast<std::size_t>(kind)]; }
  std::uint64_t overBudget(BudgetKind kind) const { return overBudget_[static_cast<std::size_t>(kind)]; }
  std::uint64_t shed(Shed why) const { return shed_[static_cast<std::size_t>(why)]; }
  std::uint64_t reclaimedIdle() const { return reclaimed_; }
  std::uint64_t bodyWaits() const { return bodyWaits_; }

 private:
  std::array<std::atomic<std::uint64_t>, kRateKinds> limited_{};
  std::array<std::atomic<std::uint64_t>, kBudgetKinds> overBudget_{};
  std::array<std::atomic<std::uint64_t>, kShedKinds> shed_{};
  std::atomic<std::uint64_t> reclaimed_{0};
  std::atomic<std::uint64_t> bodyWaits_{0};
};

}  // namespace dh::server

#pragma once
// What the service counts for its operators, written as Prometheus' text exposition format:
// requests by path and status, their latency, refusals by reason, the limits at work
// (rate-limit hits, connections turned away), the store's latency per operation and the open
// connections. Label values come from fixed lists or are capped in number, so a client
// sending odd paths or odd uploads cannot grow the page without bound.
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "server/limits/service_events.hpp"
#include "server/metrics/histogram.hpp"

namespace dh::server {

// The store operations whose latency is kept.
enum class StoreOperation {
  AddUser,
  UserExists,
  RenameUser,
  PutRace,
  PrintsNear,
  RacesOnTrack,
  RacesOfNames,
  Recording,
  RemoveRace,
  RemoveUser,
  Healthy,
  DefaultName,
  SetDefaultName,
  ExposedNames,
  AccountName
};
inline constexpr std::size_t kStoreOperations = 15;

class ServiceMetrics final : public ServiceEvents {
 public:
  void answered(std::string_view path, int status, std::chrono::steady_clock::duration elapsed,
                std::string_view refusal) override;
  void rateLimited(RateKind kind) override;
  void overBudget(BudgetKind kind) override;
  void shed(Shed why) override;
  void reclaimedIdle() override;
  void bodyWaited() override;

  void storeCall(StoreOperation operation, std::chrono::steady_clock::duration elapsed);
  // Asked when the page is written: the connections open at that moment.
  void countConnectionsWith(std::function<std::size_t()> openConnections);

  // The whole metrics page.
  std::string page() const;

 private:
  struct PathStats {
    std::map<int, std::uint64_t> byStatus;
    Histogram latency;
  };
  static constexpr std::size_t kMaxPaths = 48;
  static constexpr std::size_t kMaxReasons = 64;

  mutable std::mutex mutex_;  // guards the maps (their histograms count on their own)
  std::map<std::string, PathStats, std::less<>> paths_;
  std::map<std::string, std::uint64_t, std::less<>> refusals_;
  std::array<std::atomic<std::uint64_t>, kRateKinds> rateLimited_{};
  std::array<std::atomic<std::uint64_t>, kBudgetKinds> overBudget_{};
  std::array<std::atomic<std::uint64_t>, kShedKinds> shed_{};
  std::atomic<std::uint64_t> reclaimed_{0};
  std::atomic<std::uint64_t> bodyWaits_{0};
  std::array<Histogram, kStoreOperations> store_;
  std::function<std::size_t()> openConnections_;
};

}  // namespace dh::server

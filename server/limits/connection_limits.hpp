#pragma once
// How many connections the service holds: at most `total` at once, at most `perAddress` from
// one client address, and room made for a new connection by closing the longest-idle
// keep-alive connection when all are taken (an idle connection costs the client nothing to
// reopen; a waiting new one would otherwise be refused).
//
// A connection turns idle and busy once per request, on its own I/O thread, so that is one
// atomic store each: no lock, no allocation. Only admitting, leaving and making room take the
// lock; looking for the longest-idle connection walks the open ones, which happens only when
// every slot is taken.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "server/limits/client_address.hpp"

namespace dh::server {

// A connection that can be asked to close while it waits for its next request. reclaim() is
// called from the accepting thread; the connection closes on its own thread.
class Reclaimable {
 public:
  virtual ~Reclaimable() = default;
  virtual void reclaim() = 0;
};

class ConnectionLimits {
 public:
  struct Settings {
    std::size_t total = 4096;
    std::size_t perAddress = 64;  // 0: no cap per address
  };
  explicit ConnectionLimits(Settings settings) : settings_(settings) {}

  enum class Admission { Admitted, OverAddressCap, Full };

  // One slot held by an admitted connection; freed when it goes.
  class Slot {
   public:
    Slot(ConnectionLimits& limits, ClientAddress address, bool counted)
        : limits_(limits), address_(address), counted_(counted) {}
    ~Slot();
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    // The connection to ask when its slot is wanted; set once, before its first markIdle.
    void attach(std::weak_ptr<Reclaimable> connection);
    // While idle (waiting for the first byte of a request) the connection may be reclaimed.
    void markIdle();
    void markBusy() { idleSince_.store(kBusy, std::memory_order_relaxed); }

   private:
    friend class ConnectionLimits;
    static constexpr std::int64_t kBusy = 0;

    ConnectionLimits& limits_;
    ClientAddress address_;
    bool counted_;  // counted against the per-address cap (a trusted front is not)
    // When the connection turned idle (steady clock ticks, never 0), or kBusy. Taking the
    // slot back swaps it to kBusy, so a connection that wakes meanwhile is never both.
    std::atomic<std::int64_t> idleSince_{kBusy};
    // The rest is the limits' lock's.
    bool reclaimed_ = false;
    std::weak_ptr<Reclaimable> connection_;
    Slot* previous_ = nullptr;  // the open slots, in no order
    Slot* next_ = nullptr;
  };

  // Admits a new connection from `address` (`exempt`: not held to the per-address cap). When
  // every slot is taken it asks the longest-idle connection to close and admits the new one in
  // its place; with none idle the new one is refused.
  Admission admit(const ClientAddress& address, bool exempt, std::unique_ptr<Slot>& slot);

  std::size_t open() const;
  std::size_t total() const { return settings_.total; }
  void setTotal(std::size_t total);

 private:
  // Takes the longest-idle slot (nullptr: none is idle); the lock is held.
  Slot* takeLongestIdle();
  void link(Slot& slot);
  void unlink(Slot& slot);

  Settings settings_;
  mutable std::mutex mutex_;
  std::size_t open_ = 0;
  // Slots asked to close but not gone yet: they still hold their descriptors, so only a few
  // may be outstanding at once.
  std::size_t closing_ = 0;
  static constexpr std::size_t kMaxClosing = 16;
  std::unordered_map<ClientAddress, std::size_t, ClientAddressHash> perAddress_;
  Slot* slots_ = nullptr;
};

}  // namespace dh::server

/*
 * Counts connections in total and per address and lists the idle ones, all under one mutex that
 * each Slot borrows from its ConnectionLimits, which must therefore outlive it. admit() hands out
 * a Slot, its holder marks it idle or busy, and its destructor takes back what it added.
 */
#include "server/limits/connection_limits.hpp"

namespace dh::server {

ConnectionLimits::Slot::~Slot() {
  std::lock_guard lock(limits_.mutex_);
  --limits_.open_;
  if (reclaimed_) --limits_.closing_;
  if (idle_) limits_.idle_.erase(idleAt_);
  if (counted_) {
    const auto at = limits_.perAddress_.find(address_);
    if (at != limits_.perAddress_.end() && --at->second == 0) limits_.perAddress_.erase(at);
  }
}

void ConnectionLimits::Slot::markIdle(std::weak_ptr<Reclaimable> connection) {
  std::lock_guard lock(limits_.mutex_);
  // A reclaimed slot stays off the list: picked twice, it would raise closing_ twice while its
  // destructor lowers it once.
  if (idle_ || reclaimed_) return;
  connection_ = std::move(connection);
  idleAt_ = limits_.idle_.insert(limits_.idle_.end(), this);
  idle_ = true;
}

void ConnectionLimits::Slot::markBusy() {
  std::lock_guard lock(limits_.mutex_);
  if (!idle_) return;
  limits_.idle_.erase(idleAt_);
  idle_ = false;
}

ConnectionLimits::Admission ConnectionLimits::admit(const ClientAddress& address, bool exempt,
                                                    std::unique_ptr<Slot>& slot) {
  // Lives outside the locked block because dropping it may destroy the connection and its Slot,
  // whose destructor takes the same mutex.
  std::shared_ptr<Reclaimable> toClose;
  {
    std::lock_guard lock(mutex_);
    const bool capped = !exempt && settings_.perAddress > 0;
    if (capped) {
      const auto at = perAddress_.find(address);
      if (at != perAddress_.end() && at->second >= settings_.perAddress) return Admission::OverAddressCap;
    }
    // Closing slots do not count: with a total of 100, reclaiming lets open_ reach 116 before
    // admit() answers Full.
    if (open_ - closing_ >= settings_.total) {
      if (idle_.empty() || closing_ >= kMaxClosing) return Admission::Full;
      Slot* oldest = idle_.front();
      idle_.pop_front();
      oldest->idle_ = false;
      oldest->reclaimed_ = true;
      ++closing_;
      toClose = oldest->connection_.lock();  // null: it is already on its way out
    }
    ++open_;
    if (capped) ++perAddress_[address];
    slot = std::make_unique<Slot>(*this, address, capped);
  }
  if (toClose) toClose->reclaim();
  return Admission::Admitted;
}

std::size_t ConnectionLimits::open() const {
  std::lock_guard lock(mutex_);
  return open_;
}

void ConnectionLimits::setTotal(std::size_t total) {
  std::lock_guard lock(mutex_);
  settings_.total = total;
}

}  // namespace dh::server

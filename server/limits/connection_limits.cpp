/*
 * Admits connections against a total and a per-address cap, and follows each through a Slot in a
 * linked list. Slots note idle and busy through an atomic, while the counts, the list and the
 * address table belong to one mutex. A Slot's destructor undoes what admit() counted, so the
 * limits must outlive their slots.
 */
#include "server/limits/connection_limits.hpp"

#include <chrono>
#include <limits>

namespace dh::server {

ConnectionLimits::Slot::~Slot() {
  std::lock_guard lock(limits_.mutex_);
  --limits_.open_;
  if (reclaimed_) --limits_.closing_;
  limits_.unlink(*this);
  if (counted_) {
    const auto at = limits_.perAddress_.find(address_);
    // Erasing at zero keeps the table to addresses that have a counted connection open.
    if (at != limits_.perAddress_.end() && --at->second == 0) limits_.perAddress_.erase(at);
  }
}

void ConnectionLimits::Slot::attach(std::weak_ptr<Reclaimable> connection) {
  std::lock_guard lock(limits_.mutex_);
  connection_ = std::move(connection);
}

void ConnectionLimits::Slot::markIdle() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  // A clock reading equal to kBusy would make an idle slot look busy, so it is moved by one tick.
  idleSince_.store(now == kBusy ? kBusy + 1 : now, std::memory_order_relaxed);
}

void ConnectionLimits::link(Slot& slot) {
  slot.next_ = slots_;
  if (slots_) slots_->previous_ = &slot;
  slots_ = &slot;
}

void ConnectionLimits::unlink(Slot& slot) {
  if (slot.previous_)
    slot.previous_->next_ = slot.next_;
  else if (slots_ == &slot)
    slots_ = slot.next_;
  if (slot.next_) slot.next_->previous_ = slot.previous_;
  slot.previous_ = slot.next_ = nullptr;
}

ConnectionLimits::Slot* ConnectionLimits::takeLongestIdle() {
  // A connection may turn busy between the look and the take; then look again, a few times.
  for (int attempt = 0; attempt < 8; ++attempt) {
    Slot* oldest = nullptr;
    std::int64_t since = std::numeric_limits<std::int64_t>::max();
    for (Slot* slot = slots_; slot; slot = slot->next_) {
      const std::int64_t idle = slot->idleSince_.load(std::memory_order_relaxed);
      if (!slot->reclaimed_ && idle != Slot::kBusy && idle < since) {
        oldest = slot;
        since = idle;
      }
    }
    if (!oldest) return nullptr;
    // The swap succeeds only if the slot still holds the time just seen. A connection that woke,
    // even if it is idle again, has another value and makes the search start over.
    if (oldest->idleSince_.compare_exchange_strong(since, Slot::kBusy)) return oldest;
  }
  return nullptr;
}

ConnectionLimits::Admission ConnectionLimits::admit(const ClientAddress& address, bool exempt,
                                                    std::unique_ptr<Slot>& slot) {
  // Declared outside the locked block so that both reclaim() and the release of this reference
  // come after the unlock; ending a connection's slot takes the same mutex.
  std::shared_ptr<Reclaimable> toClose;
  {
    std::lock_guard lock(mutex_);
    const bool capped = !exempt && settings_.perAddress > 0;
    if (capped) {
      const auto at = perAddress_.find(address);
      // Checked before room is made, so a client over its cap does not cost another its idle
      // connection.
      if (at != perAddress_.end() && at->second >= settings_.perAddress) return Admission::OverAddressCap;
    }
    // Closing slots are left out. With a total of 4096, all open and none closing, one reclaim
    // gives 4097 open and 1 closing, which is 4096 again.
    if (open_ - closing_ >= settings_.total) {
      Slot* oldest = closing_ < kMaxClosing ? takeLongestIdle() : nullptr;
      if (!oldest) return Admission::Full;
      oldest->reclaimed_ = true;
      ++closing_;
      toClose = oldest->connection_.lock();  // null: it is already on its way out
    }
    ++open_;
    if (capped) ++perAddress_[address];
    // The caller's slot must be empty: replacing a held one would run its destructor, which locks
    // the mutex held here.
    slot = std::make_unique<Slot>(*this, address, capped);
    link(*slot);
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

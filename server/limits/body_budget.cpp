/*
 * Hands out a fixed number of bytes as leases and queues whoever does not fit. take() grants at
 * once or leaves a ticket; a lease that ends calls giveBack(), which serves the queue in order.
 */
#include "server/limits/body_budget.hpp"

#include <algorithm>
#include <vector>

namespace dh::server {

BodyBudget::Lease& BodyBudget::Lease::operator=(Lease&& other) noexcept {
  if (this != &other) {
    // The bytes already held go back first, or they would stay counted as used for good.
    reset();
    budget_ = other.budget_;
    bytes_ = other.bytes_;
    other.budget_ = nullptr;
  }
  return *this;
}

void BodyBudget::Lease::reset() {
  if (budget_) budget_->giveBack(bytes_);
  budget_ = nullptr;
}

void BodyBudget::Ticket::cancel() {
  std::lock_guard lock(mutex_);
  granted_ = nullptr;
}

std::shared_ptr<BodyBudget::Ticket> BodyBudget::take(std::size_t bytes, std::function<void(Lease)> granted) {
  // Capping the request lets it fit once nothing is in use, so it cannot block the queue forever.
  bytes = std::min(bytes, capacity_);
  {
    std::lock_guard lock(mutex_);
    if (waiting_.empty() && used_ + bytes <= capacity_) {
      used_ += bytes;
    } else {
      auto ticket = std::make_shared<Ticket>();
      ticket->granted_ = std::move(granted);
      waiting_.push_back({bytes, ticket});
      return ticket;
    }
  }
  // Called after the lock is released, because a lease dropped inside the callback locks the
  // budget again.
  granted(Lease(this, bytes));
  return nullptr;
}

std::size_t BodyBudget::inUse() const {
  std::lock_guard lock(mutex_);
  return used_;
}

void BodyBudget::giveBack(std::size_t bytes) {
  // Waiters are served in order; the callbacks run outside the lock (they post to their
  // connection's thread, and a cancelled one simply hands its bytes back).
  std::vector<std::pair<std::size_t, std::shared_ptr<Ticket>>> served;
  {
    std::lock_guard lock(mutex_);
    used_ -= bytes;
    while (!waiting_.empty()) {
      if (waiting_.front().ticket->cancelled()) {
        waiting_.pop_front();
        continue;
      }
      // A later, smaller waiter does not overtake. With 100 in all and 75 used, a first waiter of
      // 30 holds back a second of 10.
      if (used_ + waiting_.front().bytes > capacity_) break;
      used_ += waiting_.front().bytes;
      served.emplace_back(waiting_.front().bytes, std::move(waiting_.front().ticket));
      waiting_.pop_front();
    }
  }
  for (auto& [granted, ticket] : served) {
    std::function<void(Lease)> callback;
    {
      std::lock_guard lock(ticket->mutex_);
      callback = std::move(ticket->granted_);
      ticket->granted_ = nullptr;
    }
    Lease lease(this, granted);
    // If the ticket was cancelled after the queue was checked, callback is empty and the lease's
    // destructor returns the bytes, which may serve further waiters.
    if (callback) callback(std::move(lease));
  }
}

}  // namespace dh::server

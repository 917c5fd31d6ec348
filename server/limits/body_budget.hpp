#pragma once
// One budget of memory for the request bodies that are being received, shared by every
// connection. A large body may only be read once its bytes fit in the budget; until then its
// connection stops reading (the bytes wait in the kernel's socket buffer, and the request's
// time-out keeps running). So however many slow clients each start a large upload, the bodies
// held in memory never exceed the budget.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace dh::server {

class BodyBudget {
 public:
  explicit BodyBudget(std::size_t bytes) : capacity_(bytes) {}

  // Bytes taken from the budget, given back when this goes.
  class Lease {
   public:
    Lease() = default;
    Lease(BodyBudget* budget, std::size_t bytes) : budget_(budget), bytes_(bytes) {}
    Lease(Lease&& other) noexcept : budget_(other.budget_), bytes_(other.bytes_) { other.budget_ = nullptr; }
    Lease& operator=(Lease&& other) noexcept;
    ~Lease() { reset(); }
    void reset();

   private:
    BodyBudget* budget_ = nullptr;
    std::size_t bytes_ = 0;
  };

  // A place in the queue; cancel() (from the waiting connection's own thread) gives it up.
  class Ticket {
   public:
    void cancel();

   private:
    bool cancelled() {
      std::lock_guard lock(mutex_);
      return !granted_;
    }
    friend class BodyBudget;
    std::mutex mutex_;
    std::function<void(Lease)> granted_;
  };

  // Calls `granted` with the lease at once when the bytes fit and nobody waits before us;
  // otherwise queues it and returns a ticket: `granted` then runs on the thread that gives
  // bytes back (post it to the connection's own thread). A request larger than the whole budget
  // waits for the whole budget.
  std::shared_ptr<Ticket> take(std::size_t bytes, std::function<void(Lease)> granted);

  std::size_t inUse() const;

 private:
  void giveBack(std::size_t bytes);

  struct Waiter {
    std::size_t bytes;
    std::shared_ptr<Ticket> ticket;
  };
  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::size_t used_ = 0;
  std::deque<Waiter> waiting_;
};

}  // namespace dh::server

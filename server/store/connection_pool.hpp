#pragma once
// The open database connections shared by the threads: an operation borrows one for its
// duration and waits while all are out. A pool may also open connections as they are wanted,
// up to a limit (a database server counts its connections; idle instances should not hold
// dozens each).
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace dh::server {

template <class Connection>
class ConnectionPool {
 public:
  using Opener = std::function<std::unique_ptr<Connection>()>;

  // From now on, a lease that finds no idle connection opens one while fewer than `limit`
  // are open (counting those added so far).
  void growUpTo(int limit, Opener open) {
    std::lock_guard lock(mutex_);
    limit_ = limit;
    open_ = std::move(open);
  }

  void add(std::unique_ptr<Connection> connection) {
    {
      std::lock_guard lock(mutex_);
      ++opened_;
      idle_.push_back(std::move(connection));
    }
    available_.notify_one();
  }

  class Lease {
   public:
    explicit Lease(ConnectionPool& pool) : pool_(pool) {
      std::unique_lock lock(pool.mutex_);
      if (pool.idle_.empty() && pool.open_ && pool.opened_ < pool.limit_) {
        ++pool.opened_;
        lock.unlock();
        connection_ = pool.open_();  // may be a broken one; the store's recovery deals with it
        return;
      }
      pool.available_.wait(lock, [&] { return !pool.idle_.empty(); });
      connection_ = std::move(pool.idle_.back());
      pool.idle_.pop_back();
    }
    ~Lease() { pool_.giveBack(std::move(connection_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    Connection& operator*() { return *connection_; }
    Connection* operator->() { return connection_.get(); }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<Connection> connection_;
  };

 private:
  void giveBack(std::unique_ptr<Connection> connection) {
    {
      std::lock_guard lock(mutex_);
      idle_.push_back(std::move(connection));
    }
    available_.notify_one();
  }

  std::mutex mutex_;
  int opened_ = 0;
  int limit_ = 0;
  Opener open_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace dh::server

#pragma once
// A fixed set of open database connections shared by the worker threads: an operation borrows
// one for its duration and waits while all are out.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace dh::server {

template <class Connection>
class ConnectionPool {
 public:
  void add(std::unique_ptr<Connection> connection) {
    {
      std::lock_guard lock(mutex_);
      idle_.push_back(std::move(connection));
    }
    available_.notify_one();
  }

  class Lease {
   public:
    explicit Lease(ConnectionPool& pool) : pool_(pool) {
      std::unique_lock lock(pool.mutex_);
      pool.available_.wait(lock, [&] { return !pool.idle_.empty(); });
      connection_ = std::move(pool.idle_.back());
      pool.idle_.pop_back();
    }
    ~Lease() { pool_.add(std::move(connection_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    Connection& operator*() { return *connection_; }
    Connection* operator->() { return connection_.get(); }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<Connection> connection_;
  };

 private:
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace dh::server

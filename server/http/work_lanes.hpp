#pragma once
// Where requests run besides their connection's thread: a pool for the writers (sign-ups, name
// changes, uploads: verification and a commit that waits for the disk) and a pool for the
// slower readers (searches, and whatever else a part of the service marks Lane::Reader), so
// neither a slow commit nor a flood of searches holds up the connections or each other.
#include <sys/resource.h>
#include <unistd.h>

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <cstddef>
#include <latch>
#include <memory>
#include <utility>

#include "server/service/race_service.hpp"

namespace dh::server {

class WorkLanes {
 public:
  WorkLanes(int writers, int readers)
      : writers_(static_cast<std::size_t>(writers < 1 ? 1 : writers)),
        readers_(static_cast<std::size_t>(readers < 1 ? 1 : readers)) {
    yieldToConnections(readers_, readers < 1 ? 1 : readers);
  }

  // Runs `work` on the lane's pool; Lane::Inline runs it here and now.
  template <typename Work>
  void run(Lane lane, Work&& work) {
    switch (lane) {
      case Lane::Inline:
        std::forward<Work>(work)();
        return;
      case Lane::Writer:
        boost::asio::post(writers_, std::forward<Work>(work));
        return;
      case Lane::Reader:
        boost::asio::post(readers_, std::forward<Work>(work));
        return;
    }
  }

  // Waits for the work already handed over (stores committed) before the server returns.
  void join() {
    writers_.join();
    readers_.join();
  }

 private:
  // The readers' threads run at a lower priority than the connections' threads: when a flood of
  // searches wants every core, the quick reads and the health check still get theirs. One task
  // per thread, each waiting for the others so that every thread takes exactly one.
  static void yieldToConnections(boost::asio::thread_pool& pool, int threads) {
    auto arrived = std::make_shared<std::latch>(threads);
    for (int i = 0; i < threads; ++i) {
      boost::asio::post(pool, [arrived] {
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kReaderNiceness);
        arrived->arrive_and_wait();
      });
    }
    arrived->wait();
  }
  static constexpr int kReaderNiceness = 10;

  boost::asio::thread_pool writers_;
  boost::asio::thread_pool readers_;
};

}  // namespace dh::server

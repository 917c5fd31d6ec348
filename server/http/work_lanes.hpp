#pragma once
// Where requests run besides their connection's thread: a pool for the writers (sign-ups, name
// changes, uploads: verification and a commit that waits for the disk) and a pool for the
// slower readers (searches, and whatever else a part of the service marks Lane::Reader), so
// neither a slow commit nor a flood of searches holds up the connections or each other.
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <cstddef>
#include <utility>

#include "server/service/race_service.hpp"

namespace dh::server {

class WorkLanes {
 public:
  WorkLanes(int writers, int readers)
      : writers_(static_cast<std::size_t>(writers < 1 ? 1 : writers)),
        readers_(static_cast<std::size_t>(readers < 1 ? 1 : readers)) {}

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
  boost::asio::thread_pool writers_;
  boost::asio::thread_pool readers_;
};

}  // namespace dh::server

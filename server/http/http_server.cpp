#include "server/http/http_server.hpp"

#include <malloc.h>

#include <algorithm>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <optional>
#include <thread>
#include <vector>

#include "log/log.hpp"
#include "server/http/session.hpp"
#include "server/limits/file_limit.hpp"

namespace dh::server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

constexpr std::string_view kArea = "server";

class NoEvents final : public ServiceEvents {
 public:
  void answered(std::string_view, int, std::chrono::steady_clock::duration, std::string_view) override {}
  void rateLimited(RateKind) override {}
  void overBudget(BudgetKind) override {}
  void shed(Shed) override {}
  void reclaimedIdle() override {}
  void bodyWaited() override {}
};

// Descriptors kept free beside the connections: the log, temporary files, connections being
// closed to make room.
constexpr std::size_t kSpareDescriptors = 32;

// One log line a second at most about the connections turned away, with what it was.
class ShedLog {
 public:
  void note(Shed why) {
    ++counts_[static_cast<std::size_t>(why)];
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::seconds(1)) return;
    log::warn(kArea, "shed new connections: ", counts_[0], " over the per-address cap, ", counts_[1],
              " with every connection busy, ", counts_[2], " at the open-file limit");
    counts_ = {};
    last_ = now;
  }

 private:
  std::array<std::size_t, kShedKinds> counts_{};
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace

// One io_context per I/O thread: a connection lives on one thread from accept to close, so
// the threads never share a scheduler lock; new connections go round the threads in turn.
struct HttpServer::Impl {
  Impl(RaceService& service, HttpServerOptions options)
      : options(std::move(options)),
        events(this->options.events ? *this->options.events : noEvents),
        lanes(this->options.workerThreads, this->options.readerThreads),
        bodyBudget(this->options.limits.bodyBudgetBytes),
        rateLimiter(this->options.limits.rates),
        budget(this->options.limits.budgets),
        trustedProxies(this->options.limits.trustedProxies),
        connections({this->options.limits.maxConnections, this->options.limits.connectionsPerAddress}),
        shared{service, lanes,  this->options.limits,  bodyBudget, rateLimiter,
               budget,  events, this->options.webFiles} {
    for (int i = 0; i < std::max(1, this->options.ioThreads); ++i)
      contexts.push_back(std::make_unique<asio::io_context>(1));
    acceptor.emplace(*contexts.front());
    retry.emplace(*contexts.front());
    trim.emplace(*contexts.front());
  }

  // The allocator keeps the memory of closed connections for reuse; once many have gone, it is
  // handed back to the system, so a wave of slow clients leaves no lasting footprint.
  void trimAfterWaves() {
    trim->expires_after(std::chrono::seconds(1));
    trim->async_wait([this](boost::system::error_code ec) {
      if (ec) return;
      const std::size_t open = connections.open();
      if (busiest > open + 256) {
        malloc_trim(0);
        busiest = open;
      }
      busiest = std::max(busiest, open);
      trimAfterWaves();
    });
  }

  void accept() {
    auto& context = *contexts[nextContext++ % contexts.size()];
    acceptor->async_accept(context.get_executor(), [this](boost::system::error_code ec, IoSocket socket) {
      if (ec == asio::error::operation_aborted || !acceptor->is_open()) return;
      if (ec) return acceptFailed(ec);
      failures = 0;
      admit(std::move(socket));
      busiest = std::max(busiest, connections.open());
      accept();
    });
  }

  void admit(IoSocket socket) {
    boost::system::error_code ec;
    const auto peer = socket.remote_endpoint(ec);
    if (ec) return;  // gone already
    const bool front = trustedProxies.trusts(peer.address());
    const ClientAddress client = ClientAddress::of(peer.address());
    std::unique_ptr<ConnectionLimits::Slot> slot;
    const bool full = connections.open() >= connections.total();
    switch (connections.admit(client, front, slot)) {
      case ConnectionLimits::Admission::Admitted:
        if (full) events.reclaimedIdle();
        std::make_shared<Session>(std::move(socket), shared, std::move(slot), client, front)->start();
        return;
      case ConnectionLimits::Admission::OverAddressCap:
        return shed(socket, Shed::PerAddress);
      case ConnectionLimits::Admission::Full:
        return shed(socket, Shed::Capacity);
    }
  }

  template <typename Socket>
  void shed(Socket& socket, Shed why) {
    boost::system::error_code ignored;
    socket.close(ignored);
    events.shed(why);
    shedLog.note(why);
  }

  // accept() failed. Out of descriptors, the waiting connection would make the listener ready
  // again at once: take it with the spare descriptor and close it (the newest is shed). Other
  // failures wait a little, longer each time, so the loop never spins.
  void acceptFailed(boost::system::error_code ec) {
    if (ec == asio::error::connection_aborted) return accept();
    if (ec == asio::error::no_descriptors || ec.value() == ENFILE) {
      spare.release();
      tcp::socket newest(*contexts.front());
      boost::system::error_code taken;
      acceptor->accept(newest, taken);
      if (!taken) shed(newest, Shed::FileLimit);
      if (spare.reopen() && !taken) return accept();
    } else {
      log::warn(kArea, "accept failed: ", ec.message());
    }
    const auto wait = std::chrono::milliseconds(std::min(1000, 10 << std::min(failures++, 7)));
    retry->expires_after(wait);
    retry->async_wait([this](boost::system::error_code waited) {
      if (!waited && acceptor->is_open()) accept();
    });
  }

  HttpServerOptions options;
  NoEvents noEvents;
  ServiceEvents& events;
  WorkLanes lanes;
  BodyBudget bodyBudget;
  RateLimiter rateLimiter;
  ServiceBudget budget;
  TrustedProxies trustedProxies;
  ConnectionLimits connections;
  SessionShared shared;
  SpareDescriptor spare;
  ShedLog shedLog;
  int failures = 0;
  // Declared after what the sessions use, so that the sessions still queued in the contexts,
  // destroyed with them, find all of it alive.
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  std::optional<tcp::acceptor> acceptor;
  std::optional<asio::steady_timer> retry;
  std::optional<asio::steady_timer> trim;
  std::size_t busiest = 0;  // most connections open since the last trim
  std::size_t nextContext = 0;
};

HttpServer::HttpServer(RaceService& service, HttpServerOptions options)
    : impl_(std::make_unique<Impl>(service, std::move(options))) {}

HttpServer::~HttpServer() {
  stop();
  impl_->lanes.join();
}

bool HttpServer::listen(std::string& error) {
  boost::system::error_code ec;
  const auto address = asio::ip::make_address(impl_->options.host, ec);
  if (ec) {
    error = "bad listen address " + impl_->options.host;
    return false;
  }
  const tcp::endpoint endpoint(address, impl_->options.port);
  auto& acceptor = *impl_->acceptor;
  acceptor.open(endpoint.protocol(), ec);
  if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (!ec) acceptor.non_blocking(true, ec);  // the shedding accept must never wait
  if (ec) {
    error = "cannot listen on " + impl_->options.host + ":" + std::to_string(impl_->options.port) + ": " +
            ec.message();
    return false;
  }
  // Every connection is a descriptor: the cap is what the open-file limit leaves.
  const FileLimit files = raiseFileLimit(0);
  const std::size_t used = openFileCount() + kSpareDescriptors + impl_->options.reservedDescriptors;
  const std::size_t room = files.soft > used ? files.soft - used : 1;
  if (room < impl_->options.limits.maxConnections) {
    impl_->connections.setTotal(room);
    log::warn(kArea, "the open-file limit of ", files.soft, " (hard ", files.hard, ") leaves room for ", room,
              " connections instead of ", impl_->options.limits.maxConnections);
  }
  return true;
}

unsigned short HttpServer::boundPort() const {
  boost::system::error_code ec;
  const auto endpoint = impl_->acceptor->local_endpoint(ec);
  return ec ? 0 : endpoint.port();
}

std::size_t HttpServer::openConnections() const {
  return impl_->connections.open();
}

std::size_t HttpServer::connectionCap() const {
  return impl_->connections.total();
}

void HttpServer::run() {
  impl_->accept();
  impl_->trimAfterWaves();
  // Each context keeps running while it has connections or the acceptor; stop() ends them all.
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
  for (auto& context : impl_->contexts) keepRunning.push_back(asio::make_work_guard(*context));
  std::vector<std::thread> threads;
  for (std::size_t i = 1; i < impl_->contexts.size(); ++i)
    threads.emplace_back([this, i] { impl_->contexts[i]->run(); });
  impl_->contexts.front()->run();
  for (auto& thread : threads) thread.join();
  // Requests already handed to the pools finish (their stores are committed) before we return.
  impl_->lanes.join();
}

void HttpServer::stop() {
  asio::post(*impl_->contexts.front(), [impl = impl_.get()] {
    boost::system::error_code ignored;
    impl->acceptor->close(ignored);
    impl->retry->cancel();
    impl->trim->cancel();
    for (auto& context : impl->contexts) context->stop();
  });
}

}  // namespace dh::server

#include "server/http/http_server.hpp"

#include <algorithm>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <optional>
#include <thread>
#include <vector>

#include "platform/log/log.hpp"
#include "server/http/session.hpp"

namespace dh::server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// One io_context per I/O thread: a connection lives on one thread from accept to close, so
// the threads never share a scheduler lock; new connections go round the threads in turn.
struct HttpServer::Impl {
  Impl(RaceService& service, HttpServerOptions options)
      : service(service),
        options(std::move(options)),
        workers(static_cast<std::size_t>(std::max(1, this->options.workerThreads))) {
    for (int i = 0; i < std::max(1, this->options.ioThreads); ++i)
      contexts.push_back(std::make_unique<asio::io_context>(1));
    acceptor.emplace(*contexts.front());
  }

  void accept() {
    auto& context = *contexts[nextContext++ % contexts.size()];
    acceptor->async_accept(context.get_executor(), [this](boost::system::error_code ec, tcp::socket socket) {
      if (ec == asio::error::operation_aborted || !acceptor->is_open()) return;
      if (!ec) {
        if (connections.fetch_add(1) >= options.limits.maxConnections) {
          connections.fetch_sub(1);
          boost::system::error_code ignored;
          socket.close(ignored);
        } else {
          std::make_shared<Session>(std::move(socket), service, workers, options.limits, connections,
                                    options.webFiles)
              ->start();
        }
      }
      accept();
    });
  }

  // Declared in this order so that the sessions still queued in the contexts, destroyed with
  // them, find the counter and the worker pool alive.
  RaceService& service;
  HttpServerOptions options;
  std::atomic<std::size_t> connections{0};
  asio::thread_pool workers;
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  std::optional<tcp::acceptor> acceptor;
  std::size_t nextContext = 0;
};

HttpServer::HttpServer(RaceService& service, HttpServerOptions options)
    : impl_(std::make_unique<Impl>(service, std::move(options))) {}

HttpServer::~HttpServer() {
  stop();
  impl_->workers.join();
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
  if (ec) {
    error = "cannot listen on " + impl_->options.host + ":" + std::to_string(impl_->options.port) + ": " +
            ec.message();
    return false;
  }
  return true;
}

unsigned short HttpServer::boundPort() const {
  boost::system::error_code ec;
  const auto endpoint = impl_->acceptor->local_endpoint(ec);
  return ec ? 0 : endpoint.port();
}

void HttpServer::run() {
  impl_->accept();
  // Each context keeps running while it has connections or the acceptor; stop() ends them all.
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
  for (auto& context : impl_->contexts) keepRunning.push_back(asio::make_work_guard(*context));
  std::vector<std::thread> threads;
  for (std::size_t i = 1; i < impl_->contexts.size(); ++i)
    threads.emplace_back([this, i] { impl_->contexts[i]->run(); });
  impl_->contexts.front()->run();
  for (auto& thread : threads) thread.join();
  // Requests already handed to the workers finish (their stores are committed) before we return.
  impl_->workers.join();
}

void HttpServer::stop() {
  asio::post(*impl_->contexts.front(), [impl = impl_.get()] {
    boost::system::error_code ignored;
    impl->acceptor->close(ignored);
    for (auto& context : impl->contexts) context->stop();
  });
}

}  // namespace dh::server

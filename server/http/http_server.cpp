#include "server/http/http_server.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <thread>
#include <vector>

#include "platform/log/log.hpp"
#include "server/http/session.hpp"

namespace dh::server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

struct HttpServer::Impl {
  Impl(RaceService& service, HttpServerOptions options)
      : service(service),
        options(std::move(options)),
        io(this->options.ioThreads),
        workers(static_cast<std::size_t>(this->options.workerThreads)),
        acceptor(asio::make_strand(io)) {}

  void accept() {
    acceptor.async_accept(asio::make_strand(io), [this](boost::system::error_code ec, tcp::socket socket) {
      if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
      if (!ec) {
        if (connections.fetch_add(1) >= options.limits.maxConnections) {
          connections.fetch_sub(1);
          boost::system::error_code ignored;
          socket.close(ignored);
        } else {
          std::make_shared<Session>(std::move(socket), service, workers, options.limits, connections)
              ->start();
        }
      }
      accept();
    });
  }

  RaceService& service;
  HttpServerOptions options;
  asio::io_context io;
  asio::thread_pool workers;
  tcp::acceptor acceptor;
  std::atomic<std::size_t> connections{0};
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
  auto& acceptor = impl_->acceptor;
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
  const auto endpoint = impl_->acceptor.local_endpoint(ec);
  return ec ? 0 : endpoint.port();
}

void HttpServer::run() {
  impl_->accept();
  std::vector<std::thread> threads;
  for (int i = 1; i < impl_->options.ioThreads; ++i) threads.emplace_back([this] { impl_->io.run(); });
  impl_->io.run();
  for (auto& thread : threads) thread.join();
  // Requests already handed to the workers finish (their stores are committed) before we return.
  impl_->workers.join();
}

void HttpServer::stop() {
  asio::post(impl_->acceptor.get_executor(), [impl = impl_.get()] {
    boost::system::error_code ignored;
    impl->acceptor.close(ignored);
    impl->io.stop();
  });
}

}  // namespace dh::server

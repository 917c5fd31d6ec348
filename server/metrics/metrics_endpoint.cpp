/*
 * Serves the metrics page over HTTP from one background thread with its own io_context. start()
 * binds on the caller's thread, queues the first accept and then launches the thread; from there
 * each accepted socket becomes a Scrape that reads one request, writes one reply and shuts the
 * connection down. A Scrape has no owner but its pending handlers, whose shared pointers keep it
 * alive. stop() ends the loop and joins the thread, after which the metrics are no longer read
 * from here.
 */
#include "server/metrics/metrics_endpoint.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <thread>

namespace dh::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// One scrape: read the request (small, within five seconds), answer, close.
class Scrape : public std::enable_shared_from_this<Scrape> {
 public:
  Scrape(tcp::socket socket, const ServiceMetrics& metrics) : stream_(std::move(socket)), metrics_(metrics) {}

  // The object must already be held by a shared_ptr, since shared_from_this() needs one. The
  // deadline is set once and not renewed before the write, so five seconds cover reading and
  // answering together. An oversized header or a request with body content fails the read; the
  // last reference then goes and the socket closes without a reply.
  void start() {
    stream_.expires_after(std::chrono::seconds(5));
    parser_.header_limit(8 * 1024);
    parser_.body_limit(0);
    http::async_read(stream_, buffer_, parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                       if (!ec) self->answer();
                     });
  }

 private:
  void answer() {
    const auto& request = parser_.get();
    response_.version(request.version());
    response_.keep_alive(false);
    // A query string is accepted and ignored: "/metrics?x=1" matches, "/metricsx" does not.
    const bool metricsPath = request.target() == "/metrics" || request.target().starts_with("/metrics?");
    const bool head = request.method() == http::verb::head;
    response_.set("X-Content-Type-Options", "nosniff");
    if ((request.method() == http::verb::get || head) && metricsPath) {
      response_.result(http::status::ok);
      response_.set(http::field::content_type, "text/plain; version=0.0.4; charset=utf-8");
      response_.body() = metrics_.page();
    } else {
      response_.result(http::status::not_found);
      response_.set(http::field::content_type, "text/plain; charset=utf-8");
      response_.body() = "error: only GET /metrics here";
    }
    response_.prepare_payload();
    // A HEAD reply carries the length GET would have, but no body: for a page of 1200 bytes it
    // says Content-Length 1200 and sends only the head. The size has to be read before the body is
    // cleared.
    if (head) {
      const auto length = response_.body().size();
      response_.body().clear();
      response_.content_length(length);
    }
    http::async_write(stream_, response_, [self = shared_from_this()](beast::error_code, std::size_t) {
      beast::error_code ignored;
      self->stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    });
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  http::request_parser<http::empty_body> parser_;
  // A member, not a local of answer(), because async_write refers to it until its handler runs.
  http::response<http::string_body> response_;
  const ServiceMetrics& metrics_;
};

}  // namespace

struct MetricsEndpoint::Impl {
  explicit Impl(const ServiceMetrics& metrics) : metrics(metrics) {}

  // Queues itself again after each connection and after a failed accept, so one error does not end
  // the serving; only operation_aborted breaks the chain.
  void accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
      if (ec == asio::error::operation_aborted) return;
      if (!ec) std::make_shared<Scrape>(std::move(socket), metrics)->start();
      accept();
    });
  }

  const ServiceMetrics& metrics;
  asio::io_context io;
  // Built on `io`, so it must stay declared after it: members are destroyed in reverse order, and
  // the acceptor has to go first.
  tcp::acceptor acceptor{io};
  std::thread thread;
};

MetricsEndpoint::MetricsEndpoint(const ServiceMetrics& metrics) : impl_(std::make_unique<Impl>(metrics)) {}

MetricsEndpoint::~MetricsEndpoint() {
  stop();
}

bool MetricsEndpoint::start(const std::string& host, unsigned short port, std::string& error) {
  beast::error_code ec;
  const auto address = asio::ip::make_address(host, ec);
  if (ec) {
    error = "--metrics: " + host + " is not an address";
    return false;
  }
  const tcp::endpoint endpoint(address, port);
  // Each step runs only if the ones before it succeeded, so `ec` holds the first failure for the
  // message. Address reuse has to be set before bind to have an effect on it.
  impl_->acceptor.open(endpoint.protocol(), ec);
  if (!ec) impl_->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) impl_->acceptor.bind(endpoint, ec);
  if (!ec) impl_->acceptor.listen(64, ec);
  if (ec) {
    error = "cannot serve the metrics on " + host + ":" + std::to_string(port) + ": " + ec.message();
    return false;
  }
  // The accept is queued before the thread starts, because run() returns at once when there is no
  // work.
  impl_->accept();
  impl_->thread = std::thread([this] { impl_->io.run(); });
  return true;
}

// With port 0 in start() this is the port the system chose; when the acceptor has no local
// endpoint it is 0.
unsigned short MetricsEndpoint::boundPort() const {
  beast::error_code ec;
  return impl_->acceptor.local_endpoint(ec).port();
}

// Does nothing before a successful start() or on a second call, so the destructor may repeat
// main.cpp's call. Scrapes still in progress are abandoned, and join() waits only for a handler
// already running.
void MetricsEndpoint::stop() {
  if (!impl_->thread.joinable()) return;
  impl_->io.stop();
  impl_->thread.join();
}

}  // namespace dh::server

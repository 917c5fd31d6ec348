#pragma once
// One client connection: wait for a request (idle, so it may be reclaimed), read its header,
// check the rate limits, read the body once the body budget has room for it, run it on its
// lane, write the reply, and go on while the client keeps the connection alive.
#include <array>
#include <boost/asio/basic_stream_socket.hpp>
#include <boost/asio/basic_waitable_timer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <memory>
#include <optional>

#include "server/http/http_server.hpp"
#include "server/http/shared_body.hpp"
#include "server/http/work_lanes.hpp"
#include "server/limits/body_budget.hpp"
#include "server/limits/connection_limits.hpp"
#include "server/limits/rate_limits.hpp"

namespace dh::server {

// What every session of a server shares.
struct SessionShared {
  RaceService& service;
  WorkLanes& lanes;
  const HttpLimits& limits;
  BodyBudget& bodyBudget;
  RateLimiter& rateLimiter;
  ServiceBudget& budget;
  ServiceEvents& events;
  const StaticFiles* webFiles = nullptr;  // the browser build of the game, when served (--web)
};

// A connection's socket and timers run on its I/O thread's own io_context; naming that executor
// type (rather than the polymorphic one) spares every operation a type-erased executor's copies.
using IoExecutor = boost::asio::io_context::executor_type;
using IoSocket = boost::asio::basic_stream_socket<boost::asio::ip::tcp, IoExecutor>;

class Session : public std::enable_shared_from_this<Session>, public Reclaimable {
 public:
  Session(IoSocket socket, SessionShared& shared, std::unique_ptr<ConnectionLimits::Slot> slot,
          ClientAddress client, bool viaTrustedProxy);
  ~Session() override;

  void start();
  void reclaim() override;

 private:
  using Request = boost::beast::http::request<boost::beast::http::string_body>;
  using Response = boost::beast::http::response<SharedTextBody>;

  void waitForRequest();
  void readHeader();
  void onHeader(boost::beast::error_code ec);
  void waitForBodyRoom(std::size_t bytes);
  void checkWhileWaiting();
  void readBody();
  void onBody(boost::beast::error_code ec);
  // The refusal of a request over a per-address limit or a service-wide budget, or nullopt
  // when it may go on (holding a token of its budget until settleBudget).
  std::optional<ServiceReply> overLimit(const Request& request);
  static ServiceReply limitReply(boost::beast::http::status status, std::string reason, std::string note);
  void settleBudget(const ServiceReply& reply);
  void serve(Request request, BodyBudget::Lease lease);
  void answer(Request request, ServiceReply reply);
  void sendReady(const Request& request, ServiceReply reply);
  void writeReady(std::string_view path, std::shared_ptr<const std::string> block);
  void serveFile(const Request& request, const StaticReply& file);
  void refuse(boost::beast::http::status status, std::string_view reason);
  void write(Response response, bool closeAfter, std::string_view method, std::string_view path,
             std::string note);
  // Counts the reply for the metrics and writes its log line.
  void noteAnswer(unsigned status, std::string_view method, std::string_view path, std::string_view note);
  void onWrite(boost::beast::error_code ec, bool closeAfter);
  // Read errors that only mean the client went away or was too slow close quietly.
  bool answerReadError(boost::beast::error_code ec);
  void lingerThenClose();
  void discard();
  void close();

  boost::beast::basic_stream<boost::asio::ip::tcp, IoExecutor> stream_;
  boost::beast::flat_buffer buffer_;
  // the idle wait, and the wait for body room
  boost::asio::basic_waitable_timer<std::chrono::steady_clock,
                                    boost::asio::wait_traits<std::chrono::steady_clock>, IoExecutor>
      timer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  std::shared_ptr<Response> response_;
  std::shared_ptr<const std::string> ready_;  // or the reply being written, kept ready to send
  std::shared_ptr<BodyBudget::Ticket> bodyTicket_;
  BodyBudget::Lease bodyLease_;
  SessionShared& shared_;
  std::unique_ptr<ConnectionLimits::Slot> slot_;
  ClientAddress peer_;
  ClientAddress client_;  // the player's address: the peer's, or the one a trusted front names
  bool viaTrustedProxy_;
  bool idle_ = false;
  bool reclaimed_ = false;
  bool linger_ = false;                   // refused: drain what the client still sends before closing
  bool frontNamedClient_ = true;          // false: a trusted front's X-Real-IP named no address
  std::optional<BudgetKind> heldBudget_;  // the budget token the request being served holds
  std::chrono::seconds retryAfter_{0};
  std::chrono::steady_clock::time_point started_;
};

}  // namespace dh::server

#include "server/http/session.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <string>

#include "log/log.hpp"
#include "server/http/reply_head.hpp"

namespace dh::server {

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

constexpr std::string_view kArea = "server";
// The read buffer an idle connection keeps: room for a usual request's header.
constexpr std::size_t kKeptBufferBytes = 2048;

// "12.34": a time in milliseconds with two decimals, rounded to the nearest hundredth.
std::string milliseconds(std::chrono::steady_clock::duration took) {
  const auto hundredths = (std::chrono::duration_cast<std::chrono::microseconds>(took).count() + 5) / 10;
  std::string text = std::to_string(hundredths / 100);
  const auto cents = static_cast<char>(hundredths % 100);
  text += '.';
  text += static_cast<char>('0' + cents / 10);
  text += static_cast<char>('0' + cents % 10);
  return text;
}

// The path without its query, for the log line.
std::string_view pathOf(std::string_view target) {
  return target.substr(0, target.find('?'));
}

std::string_view view(beast::string_view text) {
  return {text.data(), text.size()};
}

// A HEAD request is answered as its GET would be, without the body.
std::string_view answeredAs(const http::request<http::string_body>& request) {
  return request.method() == http::verb::head ? std::string_view("GET") : view(request.method_string());
}

// Sends what the socket takes now without waiting (and without SIGPIPE for a client gone), and
// says how much that was; `failed` when the connection is broken.
std::size_t sendWhatFits(int socket, std::string_view bytes, beast::error_code& failed) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const auto step = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (step > 0) {
      sent += static_cast<std::size_t>(step);
    } else if (step == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
      break;
    } else if (errno != EINTR) {
      failed = beast::error_code(errno, beast::system_category());
      break;
    }
  }
  return sent;
}

}  // namespace

Session::Session(IoSocket socket, SessionShared& shared, std::unique_ptr<ConnectionLimits::Slot> slot,
                 ClientAddress client, bool viaTrustedProxy)
    : stream_(std::move(socket)),
      buffer_(shared.limits.headerBytes + 4096),  // a whole header must fit; bodies pass through
      timer_(stream_.get_executor()),
      shared_(shared),
      slot_(std::move(slot)),
      peer_(client),
      client_(client),
      viaTrustedProxy_(viaTrustedProxy) {}

Session::~Session() = default;

void Session::start() {
  slot_->attach(weak_from_this());
  asio::dispatch(stream_.get_executor(),
                 beast::bind_front_handler(&Session::waitForRequest, shared_from_this()));
}

void Session::reclaim() {
  asio::post(stream_.get_executor(), [self = shared_from_this()] {
    self->reclaimed_ = true;  // a busy connection closes after its reply instead
    if (self->idle_) self->close();
  });
}

// Between requests a connection holds no request state and at most a small buffer (one a
// request's header fits in is kept, so a keep-alive client costs no allocation per request),
// and it may be reclaimed while it waits for its next request: until the whole header is in,
// closing it costs the client nothing it has been told about (and a client that sends its
// header slowly is the first to go).
void Session::waitForRequest() {
  parser_.reset();
  response_.reset();
  if (reclaimed_) return close();
  if (buffer_.size() == 0 && buffer_.capacity() > kKeptBufferBytes) buffer_.shrink_to_fit();
  idle_ = true;
  slot_->markIdle();
  readHeader();
}

void Session::readHeader() {
  parser_.emplace();
  parser_->body_limit(shared_.limits.bodyBytes);
  parser_->header_limit(static_cast<std::uint32_t>(shared_.limits.headerBytes));
  // One time-out for the idle keep-alive wait and the request's header, as the README says.
  stream_.expires_after(shared_.limits.readTimeout);
  http::async_read_header(stream_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                            self->idle_ = false;
                            self->slot_->markBusy();
                            self->started_ = std::chrono::steady_clock::now();
                            self->onHeader(ec);
                          });
}

bool Session::answerReadError(beast::error_code ec) {
  if (!ec) return false;
  if (ec == http::error::end_of_stream || ec == asio::error::connection_reset ||
      ec == beast::error::timeout || ec == asio::error::operation_aborted || ec == asio::error::eof ||
      ec == http::error::partial_message) {
    close();
  } else if (ec == http::error::body_limit) {
    refuse(http::status::payload_too_large,
           "request body over " + std::to_string(shared_.limits.bodyBytes) + " bytes");
  } else if (ec == http::error::header_limit) {
    refuse(http::status::request_header_fields_too_large, "headers too large");
  } else {
    refuse(http::status::bad_request, "malformed HTTP request");
  }
  return true;
}

void Session::onHeader(beast::error_code ec) {
  if (answerReadError(ec)) return;
  const auto& header = parser_->get();
  frontNamedClient_ = true;
  if (viaTrustedProxy_) {
    const auto named = ClientAddress::parse(view(header["X-Real-IP"]));
    frontNamedClient_ = named.has_value();
    client_ = named.value_or(peer_);
  }
  if (parser_->is_done()) return onBody({});
  const std::size_t bytes = parser_->content_length().value_or(shared_.limits.bodyBytes);
  if (bytes <= kSmallBodyBytes) return readBody();
  waitForBodyRoom(bytes);
}

void Session::waitForBodyRoom(std::size_t bytes) {
  auto executor = stream_.get_executor();
  bodyTicket_ =
      shared_.bodyBudget.take(bytes, [self = shared_from_this(), executor](BodyBudget::Lease lease) {
        asio::post(executor, [self, lease = std::move(lease)]() mutable {
          self->bodyTicket_.reset();
          self->timer_.cancel();
          if (!self->stream_.socket().is_open()) return;  // timed out meanwhile; the lease goes back
          self->bodyLease_ = std::move(lease);
          self->readBody();
        });
      });
  if (!bodyTicket_) return;  // granted at once
  shared_.events.bodyWaited();
  checkWhileWaiting();
}

// A waiting connection reads nothing, so it would not see its client leave: it looks every
// half second, and gives its place up when the client has gone or the request's time is over.
void Session::checkWhileWaiting() {
  timer_.expires_after(std::chrono::milliseconds(500));
  timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
    if (ec || !self->bodyTicket_) return;
    pollfd state{self->stream_.socket().native_handle(), POLLRDHUP, 0};
    const bool left = ::poll(&state, 1, 0) != 0 && (state.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    if (left || std::chrono::steady_clock::now() >= self->started_ + self->shared_.limits.readTimeout)
      return self->close();
    self->checkWhileWaiting();
  });
}

void Session::readBody() {
  stream_.expires_at(started_ + shared_.limits.readTimeout);
  const auto read = [self = shared_from_this()] {
    http::async_read(self->stream_, self->buffer_, *self->parser_,
                     [self](beast::error_code ec, std::size_t) { self->onBody(ec); });
  };
  // A client that waits for leave to send its body (curl does for larger uploads) gets it now,
  // once there is room for the body.
  if (!beast::iequals(parser_->get()[http::field::expect], "100-continue")) return read();
  auto go = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
  http::async_write(stream_, *go, [self = shared_from_this(), go, read](beast::error_code ec, std::size_t) {
    if (ec) return self->close();
    read();
  });
}

void Session::onBody(beast::error_code ec) {
  if (answerReadError(ec)) return;
  Request request = parser_->release();
  parser_.reset();
  // Answered once the body is in: closing on an unread body would reset the connection, and the
  // client would never see why.
  if (auto refused = overLimit(request)) {
    bodyLease_.reset();
    return answer(std::move(request), std::move(*refused));
  }
  serve(std::move(request), std::move(bodyLease_));
}

std::optional<ServiceReply> Session::overLimit(const Request& request) {
  heldBudget_.reset();
  const ServiceRequest asked{answeredAs(request), view(request.target()), request.body(), {}};
  const auto kind = shared_.service.rateKindOf(asked);
  if (!kind) return std::nullopt;
  // A front that names no client would put all such requests in one bucket of its own.
  if (!frontNamedClient_)
    return limitReply(http::status::bad_request, "the front named no client address", "no client address");
  if (const auto wait = shared_.rateLimiter.take(*kind, client_)) {
    shared_.events.rateLimited(*kind);
    retryAfter_ = *wait;
    return limitReply(http::status::too_many_requests, RateLimiter::refusal(*kind, *wait), "rate limited");
  }
  const BudgetKind budget = budgetOf(*kind);
  if (const auto wait = shared_.budget.take(budget)) {
    shared_.events.overBudget(budget);
    retryAfter_ = *wait;
    return limitReply(http::status::too_many_requests, ServiceBudget::refusal(budget, *wait), "over budget");
  }
  heldBudget_ = budget;
  return std::nullopt;
}

ServiceReply Session::limitReply(http::status status, std::string reason, std::string note) {
  ServiceReply refused;
  refused.status = static_cast<int>(status);
  refused.body = "error: " + reason;
  refused.note = std::move(note);
  return refused;
}

void Session::serve(Request request, BodyBudget::Lease lease) {
  // The game's own files are read from memory on the I/O thread, like the other quick reads.
  if (shared_.webFiles) {
    if (auto file = shared_.webFiles->answer(view(request.method_string()), view(request.target()),
                                             view(request[http::field::accept_encoding])))
      return serveFile(request, *file);
  }
  const ServiceRequest probe{answeredAs(request), view(request.target()), {}, {}};
  const Lane lane = shared_.service.laneOf(probe);
  shared_.lanes.run(
      lane, [self = shared_from_this(), request = std::move(request), lease = std::move(lease)]() mutable {
        ServiceReply reply =
            self->shared_.service.handle({answeredAs(request), view(request.target()), request.body(),
                                          view(request[http::field::if_none_match])});
        request.body().clear();
        request.body().shrink_to_fit();
        lease.reset();
        self->settleBudget(reply);
        self->answer(std::move(request), std::move(reply));
      });
}

// A sign-up is counted whatever its answer; a request with an identity only when the identity
// was not one the service handed out.
void Session::settleBudget(const ServiceReply& reply) {
  if (heldBudget_ == BudgetKind::UnknownIdentity && !reply.unknownIdentity)
    shared_.budget.giveBack(*heldBudget_);
  heldBudget_.reset();
}

void Session::answer(Request request, ServiceReply reply) {
  if (reply.sharedHead > 0 && reply.status == 200 && takesRecordingReplyHead(request))
    return sendReady(request, std::move(reply));
  Response response{static_cast<http::status>(reply.status), request.version()};
  setReplyFields(response, reply);
  if (reply.status == static_cast<int>(http::status::too_many_requests))
    response.set(http::field::retry_after, std::to_string(retryAfter_.count()));
  response.keep_alive(request.keep_alive());
  response.body() = reply.sharedBody ? SharedText(std::move(reply.sharedBody), reply.sharedHead)
                                     : SharedText(std::make_shared<const std::string>(std::move(reply.body)));
  response.prepare_payload();
  if (request.method() == http::verb::head) {
    response.content_length(response.body().size());  // what the GET would carry
    response.body() = std::make_shared<const std::string>();
  }
  const bool closeAfter = !request.keep_alive();
  asio::dispatch(stream_.get_executor(), [self = shared_from_this(), response = std::move(response),
                                          closeAfter, method = std::string(request.method_string()),
                                          path = std::string(pathOf(view(request.target()))),
                                          note = std::move(reply.note)]() mutable {
    self->write(std::move(response), closeAfter, method, path, std::move(note));
  });
}

// A reply kept ready to send, head and body in one block: one write, nothing made or copied.
// A quick read is answered on the connection's own thread, so the path needs no copy.
void Session::sendReady(const Request& request, ServiceReply reply) {
  if (stream_.get_executor().running_in_this_thread())
    return writeReady(pathOf(view(request.target())), std::move(reply.sharedBody));
  asio::post(stream_.get_executor(), [self = shared_from_this(), block = std::move(reply.sharedBody),
                                      path = std::string(pathOf(view(request.target())))]() mutable {
    self->writeReady(path, std::move(block));
  });
}

// Most replies fit in the socket at once: written here with one send, with no write operation,
// timer or completion to go through. What the socket does not take (a slow reader) goes the
// usual way, with the write time-out.
void Session::writeReady(std::string_view path, std::shared_ptr<const std::string> block) {
  noteAnswer(200, "GET", path, {});
  ready_ = std::move(block);
  beast::error_code failed;
  const std::size_t sent = sendWhatFits(stream_.socket().native_handle(), *ready_, failed);
  if (failed || sent == ready_->size()) return onWrite(failed, false);
  stream_.expires_after(shared_.limits.writeTimeout);
  asio::async_write(
      stream_, asio::buffer(ready_->data() + sent, ready_->size() - sent),
      [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onWrite(ec, false); });
}

void Session::serveFile(const Request& request, const StaticReply& file) {
  Response response{static_cast<http::status>(file.status), request.version()};
  setCommonHeaders(response);
  response.keep_alive(request.keep_alive());
  if (!file.location.empty()) {
    response.set(http::field::location, file.location);
    response.set(http::field::content_type, "text/plain; charset=utf-8");
    response.body() = std::make_shared<const std::string>("the game is at " + file.location);
    response.prepare_payload();
  } else if (!file.file) {
    response.set(http::field::allow, "GET, HEAD");
    response.set(http::field::content_type, "text/plain; charset=utf-8");
    response.body() = std::make_shared<const std::string>("error: a file of the game is only read");
    response.prepare_payload();
  } else {
    const StaticFile& f = *file.file;
    response.set(http::field::content_type, f.contentType);
    response.set(http::field::cache_control, f.cacheControl);
    if (f.compressed()) response.set(http::field::vary, "Accept-Encoding");
    if (!file.encoding.empty()) response.set(http::field::content_encoding, std::string(file.encoding));
    const auto& body = file.body();
    response.content_length(body->size());
    if (!file.headOnly) response.body() = body;
  }
  write(std::move(response), !request.keep_alive(), view(request.method_string()),
        pathOf(view(request.target())), std::string(file.encoding));
}

void Session::refuse(http::status status, std::string_view reason) {
  Response response{status, 11};
  setCommonHeaders(response);
  response.set(http::field::content_type, "text/plain; charset=utf-8");
  response.keep_alive(false);
  response.body() = std::make_shared<const std::string>("error: " + std::string(reason));
  response.prepare_payload();
  // When the headers were read the log line can still name the request.
  std::string method = "-";
  std::string path = "-";
  if (parser_ && parser_->is_header_done()) {
    const auto& header = parser_->get();
    method = std::string(header.method_string());
    path = std::string(pathOf(view(header.target())));
  }
  linger_ = true;
  write(std::move(response), true, method, path, std::string(reason));
}

void Session::write(Response response, bool closeAfter, std::string_view method, std::string_view path,
                    std::string note) {
  noteAnswer(response.result_int(), method, path, note);
  response_ = std::make_shared<Response>(std::move(response));
  stream_.expires_after(shared_.limits.writeTimeout);
  http::async_write(stream_, *response_,
                    [self = shared_from_this(), closeAfter](beast::error_code ec, std::size_t) {
                      self->onWrite(ec, closeAfter);
                    });
}

void Session::noteAnswer(unsigned status, std::string_view method, std::string_view path,
                         std::string_view note) {
  const auto took = std::chrono::steady_clock::now() - started_;
  shared_.events.answered(path, static_cast<int>(status), took, note);
  if (note.empty()) {
    log::info(kArea, method, ' ', path, ' ', status, ' ', milliseconds(took), " ms");
  } else {
    log::info(kArea, method, ' ', path, ' ', status, ' ', milliseconds(took), " ms (", note, ')');
  }
}

void Session::onWrite(beast::error_code ec, bool closeAfter) {
  response_.reset();
  ready_.reset();
  if (!ec && linger_) return lingerThenClose();
  if (ec || closeAfter) return close();
  waitForRequest();
}

// After a refusal the client may still be sending the body we did not read. Closing at once
// would make the kernel reset the connection, and the client could lose the reply it has not
// read yet; so the sending side closes first and what still arrives is read and dropped, for
// a second at most.
void Session::lingerThenClose() {
  beast::error_code ignored;
  stream_.socket().shutdown(IoSocket::shutdown_send, ignored);
  parser_.reset();
  buffer_.clear();
  buffer_.shrink_to_fit();
  timer_.expires_after(std::chrono::seconds(1));
  timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
    if (!ec) self->close();
  });
  discard();
}

void Session::discard() {
  auto scratch = std::make_shared<std::array<char, 4096>>();
  stream_.socket().async_read_some(asio::buffer(*scratch),
                                   [self = shared_from_this(), scratch](beast::error_code ec, std::size_t) {
                                     if (ec) return self->close();
                                     self->discard();
                                   });
}

void Session::close() {
  idle_ = false;
  timer_.cancel();
  if (bodyTicket_) bodyTicket_->cancel();
  bodyTicket_.reset();
  bodyLease_.reset();
  beast::error_code ignored;
  stream_.socket().shutdown(IoSocket::shutdown_send, ignored);
  stream_.close();
}

}  // namespace dh::server

#include "server/http/session.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <cstdio>

#include "platform/log/log.hpp"

namespace dh::server {

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;

namespace {

constexpr std::string_view kArea = "server";

std::string millisecondsSince(std::chrono::steady_clock::time_point start) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  return text;
}

// The path without its query, for the log line.
std::string_view pathOf(std::string_view target) {
  return target.substr(0, target.find('?'));
}

}  // namespace

Session::Session(asio::ip::tcp::socket socket, RaceService& service, asio::thread_pool& workers,
                 const HttpLimits& limits, std::atomic<std::size_t>& connections, const StaticFiles* webFiles)
    : stream_(std::move(socket)),
      service_(service),
      workers_(workers),
      limits_(limits),
      connections_(connections),
      webFiles_(webFiles) {}

Session::~Session() {
  connections_.fetch_sub(1);
}

void Session::start() {
  asio::dispatch(stream_.get_executor(),
                 beast::bind_front_handler(&Session::readRequest, shared_from_this()));
}

void Session::readRequest() {
  parser_.emplace();
  parser_->body_limit(limits_.bodyBytes);
  parser_->header_limit(static_cast<std::uint32_t>(limits_.headerBytes));
  stream_.expires_after(limits_.readTimeout);
  http::async_read(stream_, buffer_, *parser_,
                   [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
}

void Session::onRead(beast::error_code ec) {
  if (ec == http::error::end_of_stream || ec == asio::error::connection_reset ||
      ec == beast::error::timeout || ec == asio::error::operation_aborted || ec == asio::error::eof) {
    return close();
  }
  if (ec == http::error::body_limit)
    return refuse(http::status::payload_too_large, "request body over 1 MiB");
  if (ec == http::error::header_limit)
    return refuse(http::status::request_header_fields_too_large, "headers too large");
  if (ec) return refuse(http::status::bad_request, "malformed HTTP request");
  started_ = std::chrono::steady_clock::now();
  Request request = parser_->release();
  // Uploads and the other writes (verification, a commit that waits for the disk) run on the
  // bounded worker pool so they never stall the I/O threads; the reply comes back to this
  // connection's strand. Reads take microseconds and are answered right here.
  const std::string_view target(request.target().data(), request.target().size());
  const std::string_view method(request.method_string().data(), request.method_string().size());
  if (webFiles_) {
    const auto accept = request[http::field::accept_encoding];
    if (auto file = webFiles_->answer(method, target, std::string_view(accept.data(), accept.size())))
      return serveFile(request, *file);
  }
  if (!RaceService::writesToStore({method, target, {}})) return serve(std::move(request));
  asio::post(workers_, [self = shared_from_this(), request = std::move(request)]() mutable {
    self->serve(std::move(request));
  });
}

void Session::serve(Request request) {
  const std::string method(request.method_string());
  const std::string target(request.target());
  ServiceReply reply = service_.handle({method, target, request.body()});
  Response response{static_cast<http::status>(reply.status), request.version()};
  response.set(http::field::server, "durnholt-server");
  response.set(http::field::content_type, "text/plain; charset=utf-8");
  response.keep_alive(request.keep_alive());
  response.body() = reply.sharedBody ? std::move(reply.sharedBody)
                                     : std::make_shared<const std::string>(std::move(reply.body));
  response.prepare_payload();
  const bool closeAfter = !request.keep_alive();
  asio::dispatch(stream_.get_executor(),
                 [self = shared_from_this(), response = std::move(response), closeAfter, method, target,
                  note = std::move(reply.note)]() mutable {
                   self->write(std::move(response), closeAfter, method, pathOf(target), std::move(note));
                 });
}

void Session::serveFile(const Request& request, const StaticReply& file) {
  Response response{static_cast<http::status>(file.status), request.version()};
  response.set(http::field::server, "durnholt-server");
  response.keep_alive(request.keep_alive());
  if (!file.file) {
    response.set(http::field::allow, "GET, HEAD");
    response.body() = std::make_shared<const std::string>("error: a file of the game is only read");
    response.prepare_payload();
  } else {
    const StaticFile& f = *file.file;
    response.set(http::field::content_type, f.contentType);
    response.set(http::field::cache_control, f.cacheControl);
    if (f.gzipBody) response.set(http::field::vary, "Accept-Encoding");
    if (file.gzip) response.set(http::field::content_encoding, "gzip");
    const auto& body = file.gzip ? f.gzipBody : f.body;
    response.content_length(body->size());
    if (!file.headOnly) response.body() = body;
  }
  const std::string target(request.target());
  const auto method = request.method_string();
  write(std::move(response), !request.keep_alive(), std::string_view(method.data(), method.size()),
        pathOf(target), file.gzip ? "gzip" : "");
}

void Session::refuse(http::status status, std::string_view reason) {
  started_ = std::chrono::steady_clock::now();
  Response response{status, 11};
  response.set(http::field::server, "durnholt-server");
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
    const auto target = header.target();
    path = std::string(pathOf(std::string_view(target.data(), target.size())));
  }
  write(std::move(response), true, method, path, std::string(reason));
}

void Session::write(Response response, bool closeAfter, std::string_view method, std::string_view path,
                    std::string note) {
  const auto status = response.result_int();
  if (note.empty()) {
    log::info(kArea, method, ' ', path, ' ', status, ' ', millisecondsSince(started_), " ms");
  } else {
    log::info(kArea, method, ' ', path, ' ', status, ' ', millisecondsSince(started_), " ms (", note, ')');
  }
  response_ = std::make_shared<Response>(std::move(response));
  stream_.expires_after(limits_.writeTimeout);
  http::async_write(stream_, *response_,
                    [self = shared_from_this(), closeAfter](beast::error_code ec, std::size_t) {
                      self->onWrite(ec, closeAfter);
                    });
}

void Session::onWrite(beast::error_code ec, bool closeAfter) {
  response_.reset();
  if (ec || closeAfter) return close();
  readRequest();
}

void Session::close() {
  beast::error_code ignored;
  stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
  stream_.close();
}

}  // namespace dh::server

#pragma once
// One client connection: read a request within the limits, hand it to the worker pool, write
// the reply, and go on while the client keeps the connection alive.
#include <atomic>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <memory>
#include <optional>

#include "server/http/http_server.hpp"
#include "server/http/shared_body.hpp"

namespace dh::server {

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(boost::asio::ip::tcp::socket socket, RaceService& service, boost::asio::thread_pool& workers,
          const HttpLimits& limits, std::atomic<std::size_t>& connections,
          const StaticFiles* webFiles = nullptr);
  ~Session();

  void start();

 private:
  using Request = boost::beast::http::request<boost::beast::http::string_body>;
  using Response = boost::beast::http::response<SharedTextBody>;

  void readRequest();
  void onRead(boost::beast::error_code ec);
  void serve(Request request);
  void serveFile(const Request& request, const StaticReply& file);
  void refuse(boost::beast::http::status status, std::string_view reason);
  void write(Response response, bool closeAfter, std::string_view method, std::string_view path,
             std::string note);
  void onWrite(boost::beast::error_code ec, bool closeAfter);
  void close();

  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  std::shared_ptr<Response> response_;
  RaceService& service_;
  boost::asio::thread_pool& workers_;
  const HttpLimits& limits_;
  std::atomic<std::size_t>& connections_;
  const StaticFiles* webFiles_;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace dh::server

#include "tests/server/support/http_client.hpp"

#include <netinet/in.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <thread>

namespace dh::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// The local port is chosen at connect(), per destination, so the many connections of a test
// (and the ports they leave waiting after closing) never use the local ports up.
void bindLate(tcp::socket& socket) {
  // Has to be set between open() and bind(): bind() with port 0 would otherwise pick the port at
  // once.
  const int late = 1;
  setsockopt(socket.native_handle(), IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &late, sizeof late);
}

}  // namespace

// Names match whatever their case and the first match wins. A missing header and an empty one both
// give an empty string.
std::string HttpReply::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (beast::iequals(key, beast::string_view(name.data(), name.size()))) return value;
  return {};
}

HttpReply HttpClient::exchange(std::string_view method, std::string_view target, std::string body,
                               const std::vector<std::pair<std::string, std::string>>& headers) const {
  try {
    asio::io_context io;
    beast::tcp_stream stream(io);
    stream.expires_after(std::chrono::seconds(20));
    // Opened by hand, since the socket must be bound to the source address before it connects.
    stream.socket().open(tcp::v4());
    bindLate(stream.socket());
    stream.socket().bind(tcp::endpoint(asio::ip::make_address(source_), 0));
    stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_));
    http::request<http::string_body> request{http::string_to_verb(std::string(method)), std::string(target),
                                             11};
    request.set(http::field::host, "127.0.0.1");
    if (method == "POST") request.set(http::field::content_type, "application/x-www-form-urlencoded");
    // set() replaces a field of the same name, so the client's own headers override the defaults
    // above, and those of this call override both.
    for (const auto& [name, value] : headers_) request.set(name, value);
    for (const auto& [name, value] : headers) request.set(name, value);
    request.body() = std::move(body);
    // Works out Content-Length from the body, so it follows the body's assignment.
    request.prepare_payload();
    http::write(stream, request);
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    // Raised from the parser's default of 8 MiB, beyond which a longer reply would fail to read.
    parser.body_limit(64 * 1024 * 1024);
    parser.skip(method == "HEAD");  // its Content-Length is the GET's, with no body after it
    http::read(stream, buffer, parser);
    // The reply is already complete, so an error here, such as the server having closed first,
    // must not turn it into a failure.
    beast::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    HttpReply reply{static_cast<int>(parser.get().result_int()), parser.get().body(), {}};
    for (const auto& field : parser.get())
      reply.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    return reply;
  } catch (const std::exception&) {
    // A connection refused, reset or cut off midway ends here, and any part of a reply already
    // read is dropped.
    return {};
  }
}

HttpReply HttpClient::post(std::string_view path, const format::Form& fields) const {
  return exchange("POST", path, format::formEncode(fields));
}

HttpReply HttpClient::send(const protocol::Request& request, const format::Form& fields) const {
  if (request.method == protocol::Method::Post) return post(request.path, fields);
  // Every method but Post carries its fields in the query; with no fields the path goes out
  // without a "?".
  return get(std::string(request.path) + (fields.empty() ? "" : "?" + format::formEncode(fields)));
}

// The body goes out unencoded, but still under the form content type that exchange() gives each
// POST.
HttpReply HttpClient::postRaw(std::string_view path, std::string body) const {
  return exchange("POST", path, std::move(body));
}

HttpReply HttpClient::get(std::string_view target,
                          const std::vector<std::pair<std::string, std::string>>& headers) const {
  return exchange("GET", target, {}, headers);
}

HttpReply HttpClient::head(std::string_view target) const {
  return exchange("HEAD", target, {});
}

std::string HttpClient::raw(std::string_view bytes, int waitMs) const {
  std::string received;
  try {
    asio::io_context io;
    tcp::socket socket(io);
    socket.open(tcp::v4());
    bindLate(socket);
    socket.bind(tcp::endpoint(asio::ip::make_address(source_), 0));
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_));
    asio::write(socket, asio::buffer(bytes.data(), bytes.size()));
    // Switched only after the write, which may therefore block until all bytes are handed over;
    // from here on reads return at once and the loop can watch its deadline.
    socket.non_blocking(true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    char chunk[4096];
    // Ends when the server closes or the time is up, so a connection the server keeps open costs
    // the full `waitMs`, counted from the end of the write.
    while (std::chrono::steady_clock::now() < deadline) {
      boost::system::error_code ec;
      const std::size_t n = socket.read_some(asio::buffer(chunk), ec);
      if (ec == asio::error::would_block) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      if (ec) break;  // closed by the server
      received.append(chunk, n);
    }
  } catch (const std::exception&) {
  }
  // Reached after an exception too: empty when connecting failed.
  return received;
}

// In these builders fixed() fields need no value from the caller, while field() takes one.
format::Form signUpFields() {
  using namespace protocol::signup;
  return {field(kUserId, "0"), fixed(kGame)};
}

format::Form changeNameFields(const std::string& id, const std::string& name) {
  using namespace protocol::namechange;
  return {field(kUserId, id), fixed(kGame), field(kUserName, name)};
}

format::Form raceListFields(int track, int page) {
  using namespace protocol::racelist;
  return {fixed(kCarType), field(kCurrentTrack, std::to_string(track)), fixed(kNumLaps),
          field(kPage, std::to_string(page))};
}

// The name goes in as given; encoding is left to post() or send().
format::Form searchFields(const std::string& name, int page) {
  using namespace protocol::search;
  return {field(kUserName, name), fixed(kNumLaps), field(kPage, std::to_string(page)), fixed(kRefresh)};
}

}  // namespace dh::test

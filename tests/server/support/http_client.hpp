#pragma once
// A plain blocking HTTP client for the tests, one connection per request, loopback only.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/form.hpp"
#include "formats/protocol.hpp"
#include "formats/split.hpp"

namespace dh::test {

struct HttpReply {
  int status = 0;  // 0 when the exchange failed
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // The value of a header (names compare without regard to case), or "" when absent.
  std::string header(std::string_view name) const;
};

class HttpClient {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;
  // `source`: the loopback address the requests come from (127.0.0.1 to 127.255.255.254 all
  // reach the server), so a test can be several clients. `headers` go with every request.
  explicit HttpClient(unsigned short port, std::string source = "127.0.0.1", Headers headers = {})
      : port_(port), source_(std::move(source)), headers_(std::move(headers)) {}

  HttpReply post(std::string_view path, const format::Form& fields) const;
  // A request as the protocol declares it: its method and path, the form as its body (a POST)
  // or its query (a GET).
  HttpReply send(const protocol::Request& request, const format::Form& fields) const;
  HttpReply postRaw(std::string_view path, std::string body) const;
  HttpReply get(std::string_view target,
                const std::vector<std::pair<std::string, std::string>>& headers = {}) const;
  // A HEAD request: the reply's status and headers, and no body to read.
  HttpReply head(std::string_view target) const;
  // Sends raw bytes and reads whatever comes back until the server closes (or `waitMs` passes).
  std::string raw(std::string_view bytes, int waitMs = 3000) const;

 private:
  HttpReply exchange(std::string_view method, std::string_view target, std::string body,
                     const std::vector<std::pair<std::string, std::string>>& headers = {}) const;
  unsigned short port_;
  std::string source_;
  Headers headers_;
};

// The forms of the declared requests as the game fills them.
format::Form signUpFields();
format::Form changeNameFields(const std::string& id, const std::string& name);
format::Form raceListFields(int track, int page);
format::Form searchFields(const std::string& name, int page);

// The service's replies the tests read often, through the real server (HttpClient) or the
// service in the test's process (InProcessClient) alike.
struct SignUp {
  std::string id;  // as the service wrote it
  std::string name;
};

template <class Client>
SignUp signUp(const Client& client) {
  const auto reply = client.send(protocol::kSignUp, signUpFields());
  const auto pieces = format::splitit(reply.body, ',');
  if (reply.status != 200 || pieces.size() != 2) return {};
  return {pieces[0], pieces[1]};
}

template <class Client>
std::string changeName(const Client& client, const std::string& id, const std::string& name) {
  return client.send(protocol::kChangeName, changeNameFields(id, name)).body;
}

template <class Client>
HttpReply raceListPage(const Client& client, int track, int page) {
  return client.send(protocol::kRaceList, raceListFields(track, page));
}

template <class Client>
HttpReply download(const Client& client, const std::string& raceId) {
  return client.send(protocol::kDownload, {field(protocol::download::kRaceId, raceId)});
}

}  // namespace dh::test

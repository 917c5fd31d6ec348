#pragma once
// A blocking https client for the tests (libcurl, the game's own HTTP library), trusting one
// certificate only, following no redirect: the same calls as HttpClient, so the protocol's
// helpers (signUp, changeName, raceListPage, download) work through a TLS front as well.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/server/support/http_client.hpp"

namespace dh::test {

class HttpsClient {
 public:
  // `base`: "https://127.0.0.1:PORT"; `authority`: the one certificate to trust.
  HttpsClient(std::string base, std::filesystem::path authority)
      : base_(std::move(base)), authority_(std::move(authority)) {}

  HttpReply post(std::string_view path, const format::Form& fields) const;
  HttpReply send(const protocol::Request& request, const format::Form& fields) const;
  HttpReply get(std::string_view target) const;
  HttpReply head(std::string_view target) const;

 private:
  HttpReply exchange(std::string_view method, std::string_view target, const std::string* body) const;
  std::string base_;
  std::filesystem::path authority_;
};

}  // namespace dh::test

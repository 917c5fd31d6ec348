/*
 * Runs each request as one blocking libcurl transfer on a fresh handle. The public calls all end
 * in exchange, whose two callbacks fill the reply while the transfer runs.
 */
#include "tests/deploy/https_client.hpp"

#include <curl/curl.h>

namespace dh::test {
namespace {

// libcurl may hand over the body in several pieces, so each is appended. Returning any other count
// than the one received would abort the transfer.
size_t keepBody(char* data, size_t size, size_t count, void* reply) {
  static_cast<HttpReply*>(reply)->body.append(data, size * count);
  return size * count;
}

// One "Name: value" line of the answer's head (the status line and the blank line are skipped).
size_t keepHeader(char* data, size_t size, size_t count, void* reply) {
  const std::string_view line(data, size * count);
  const auto colon = line.find(':');
  if (colon != std::string_view::npos && !line.starts_with("HTTP/")) {
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.remove_suffix(1);
    static_cast<HttpReply*>(reply)->headers.emplace_back(std::string(line.substr(0, colon)),
                                                         std::string(value));
  }
  return size * count;
}

}  // namespace

HttpReply HttpsClient::exchange(std::string_view method, std::string_view target,
                                const std::string* body) const {
  HttpReply reply;
  CURL* curl = curl_easy_init();
  if (!curl) return reply;
  const std::string url = base_ + std::string(target);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Peer and host checks stay at libcurl's defaults, which are on, so the certificate must also
  // match the URL's host.
  curl_easy_setopt(curl, CURLOPT_CAINFO, authority_.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keepBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, keepHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply);
  // Without NOBODY libcurl would send a GET. POST needs no such switch, as setting POSTFIELDS
  // selects it.
  if (method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  if (body) {
    // libcurl keeps this pointer without copying, so the body must live until the transfer ends.
    // The explicit size lets it hold zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
  }
  if (curl_easy_perform(curl) == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    reply.status = static_cast<int>(status);
  } else {
    // Headers or part of a body may have arrived before the failure; they are dropped with the
    // rest.
    reply = {};
  }
  curl_easy_cleanup(curl);
  return reply;
}

HttpReply HttpsClient::post(std::string_view path, const format::Form& fields) const {
  const std::string body = format::formEncode(fields);
  return exchange("POST", path, &body);
}

HttpReply HttpsClient::send(const protocol::Request& request, const format::Form& fields) const {
  if (request.method == protocol::Method::Post) return post(request.path, fields);
  return get(std::string(request.path) + (fields.empty() ? "" : "?" + format::formEncode(fields)));
}

HttpReply HttpsClient::get(std::string_view target) const {
  return exchange("GET", target, nullptr);
}

HttpReply HttpsClient::head(std::string_view target) const {
  return exchange("HEAD", target, nullptr);
}

}  // namespace dh::test

#pragma once
// Asynchronous HTTP requests (libcurl's multi interface on one worker thread). Requests are
// started from the game thread; their replies wait in a queue until the game thread takes
// them with deliver(), so no callback ever runs on the worker.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace dh {

struct HttpReply {
  bool isError = false;      // no HTTP answer at all: refused, timed out, bad address
  long status = 0;           // the HTTP status when there was an answer
  std::string body;          // the answer's body
  std::string errorMessage;  // why, when isError
};

using RequestId = long;

class HttpClient {
 public:
  struct Limits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    size_t maxReplyBytes = 4 * 1024 * 1024;  // a longer reply is cut off and reported as an error
  };

  HttpClient();
  explicit HttpClient(Limits limits);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // A POST with a form-encoded body (application/x-www-form-urlencoded).
  RequestId postForm(const std::string& url, std::string body, std::function<void(const HttpReply&)> onReply);
  RequestId get(const std::string& url, std::function<void(const HttpReply&)> onReply);
  // The reply of a cancelled request is dropped.
  void cancel(RequestId id);

  // https: trust the certificates in this PEM file instead of the system's (a service behind a
  // front with a private or self-signed certificate). Every https request checks the
  // certificate and the host name either way. Call before the first request.
  void trustCertificatesIn(std::string pemFile);

  // Game thread: runs the callbacks of every reply that has arrived. When waitForAll is set
  // (the headless runner), first waits, up to the limit, until no request is under way, so a
  // reply always arrives on the frame after its request whatever the machine's speed.
  size_t deliver(bool waitForAll = false, std::chrono::milliseconds limit = std::chrono::milliseconds(15000));
  size_t inFlight() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dh

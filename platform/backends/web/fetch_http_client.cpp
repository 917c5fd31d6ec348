// The HTTP client of the browser build: the same interface as the libcurl client
// (platform/net/http_client.hpp) on the browser's fetch. The browser runs the requests on its
// own; their callbacks come on the game's one thread between frames and only queue the reply,
// so replies are delivered by deliver() at the same point of a frame as on the desktop.
#include <emscripten/fetch.h>

#include <cstring>
#include <deque>
#include <map>
#include <memory>

#include "log/log.hpp"
#include "platform/net/http_client.hpp"
#include "platform/net/reply_delivery.hpp"

namespace dh {

namespace {
// What the client and its requests share: a request that ends after the client is gone finds
// `alive` false and drops its reply.
struct Shared {
  bool alive = true;
  long running = 0;
  ReadyReplies done;
};

struct Request {
  std::shared_ptr<Shared> shared;
  RequestId id = 0;
  bool post = false;
  std::string url, body;
  size_t limit = 0;
};

std::string withoutQuery(const std::string& url) {
  return url.substr(0, url.find('?'));
}

void finished(emscripten_fetch_t* fetch) {
  std::unique_ptr<Request> request(static_cast<Request*>(fetch->userData));
  HttpReply reply;
  reply.status = fetch->status;
  if (fetch->status == 0) {
    // The browser says no more than this: refused, unreachable, timed out or blocked.
    reply.isError = true;
    reply.errorMessage = "no answer from the server";
  } else if (fetch->numBytes > request->limit) {
    reply.isError = true;
    reply.errorMessage = "the reply is too long";
  } else if (fetch->data && fetch->numBytes > 0) {
    reply.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  }
  if (reply.isError)
    log::warn("net", request->post ? "POST " : "GET ", withoutQuery(request->url),
              " failed: ", reply.errorMessage);
  emscripten_fetch_close(fetch);
  Shared& shared = *request->shared;
  if (!shared.alive) return;
  --shared.running;
  shared.done.emplace_back(request->id, std::move(reply));
}
}  // namespace

struct HttpClient::Impl {
  Limits limits;
  std::shared_ptr<Shared> shared = std::make_shared<Shared>();
  ReplyCallbacks callbacks;
  RequestId next = 1;

  RequestId start(std::unique_ptr<Request> request, std::function<void(const HttpReply&)> onReply) {
    const RequestId id = next++;
    request->id = id;
    request->shared = shared;
    request->limit = limits.maxReplyBytes;
    callbacks[id] = std::move(onReply);
    ++shared->running;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, request->post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(limits.totalTimeoutMs);
    attr.onsuccess = finished;
    attr.onerror = finished;
    static const char* formHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
    if (request->post) {
      attr.requestHeaders = formHeaders;
      attr.requestData = request->body.data();
      attr.requestDataSize = request->body.size();
    }
    attr.userData = request.get();
    const std::string url = request->url;
    request.release();  // finished() owns it from here
    emscripten_fetch(&attr, url.c_str());
    return id;
  }
};

HttpClient::HttpClient() : HttpClient(Limits{}) {}

HttpClient::HttpClient(Limits limits) : impl_(std::make_unique<Impl>()) {
  impl_->limits = limits;
}

HttpClient::~HttpClient() {
  impl_->shared->alive = false;
}

RequestId HttpClient::postForm(const std::string& url, std::string body,
                               std::function<void(const HttpReply&)> onReply) {
  auto request = std::make_unique<Request>();
  request->url = url, request->body = std::move(body), request->post = true;
  return impl_->start(std::move(request), std::move(onReply));
}

RequestId HttpClient::get(const std::string& url, std::function<void(const HttpReply&)> onReply) {
  auto request = std::make_unique<Request>();
  request->url = url;
  return impl_->start(std::move(request), std::move(onReply));
}

// The browser checks every https certificate against its own trust store; a page cannot
// hand it other certificates.
void HttpClient::trustCertificatesIn(std::string pemFile) {
  if (!pemFile.empty())
    log::warn("net", "the browser trusts its own certificates; ", pemFile, " is not used");
}

void HttpClient::cancel(RequestId id) {
  impl_->callbacks.erase(id);
}

size_t HttpClient::inFlight() const {
  return static_cast<size_t>(impl_->shared->running);
}

// The browser cannot wait for a request within a frame: waitForAll only matters to the
// headless runner, which the browser build does not have.
size_t HttpClient::deliver(bool, std::chrono::milliseconds) {
  ReadyReplies ready;
  ready.swap(impl_->shared->done);
  return deliverReplies(ready, impl_->callbacks);
}

}  // namespace dh

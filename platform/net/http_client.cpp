/*
 * Runs HTTP requests on one worker thread and brings their replies back to the game thread. A
 * request is queued under the mutex, the worker starts it and drives it with curl, and the
 * finished reply goes into a second queue that deliver() empties. The callbacks stay in a map that
 * the worker does not touch, so they need no lock. The running count covers a request from
 * queueing until its reply is queued, and the worker is joined before the curl handle it uses is
 * freed.
 */
#include "platform/net/http_client.hpp"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "log/log.hpp"
#include "platform/net/reply_delivery.hpp"

namespace dh {

namespace {
// curl holds pointers into this object (write target, error buffer, post body), so it must outlast
// its easy handle. Moving the unique_ptr between queue and map leaves its address unchanged.
struct Transfer {
  RequestId id;
  CURL* easy = nullptr;
  std::string url, body;
  bool post = false;
  std::string received;
  bool tooLong = false;
  size_t limit = 0;
  char error[CURL_ERROR_SIZE] = {0};
};

size_t onData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Checked before appending, so received never grows past the limit: a reply of exactly the limit
  // passes, one byte more ends it.
  if (t->received.size() + n > t->limit) {
    t->tooLong = true;
    return 0;  // stops the transfer
  }
  t->received.append(data, n);
  return n;
}

// Only the address without its query: queries may carry identities.
std::string withoutQuery(const std::string& url) {
  return url.substr(0, url.find('?'));
}
}  // namespace

struct HttpClient::Impl {
  Limits limits;
  std::string caFile;  // empty: the system's certificates
  CURLM* multi = nullptr;
  std::thread worker;
  mutable std::mutex mutex;
  std::condition_variable changed;
  bool stopping = false;
  std::deque<std::unique_ptr<Transfer>> toStart;  // game thread -> worker
  ReadyReplies done;                              // worker -> game thread
  ReplyCallbacks callbacks;                       // game thread only
  std::atomic<long> running{0};
  RequestId next = 1;

  void loop() {
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    for (;;) {
      {
        std::unique_lock lock(mutex);
        // With no transfer active the worker sleeps here; otherwise it must not block, as curl
        // needs driving.
        if (active.empty()) changed.wait(lock, [&] { return stopping || !toStart.empty(); });
        if (stopping) break;
        while (!toStart.empty()) {
          auto t = std::move(toStart.front());
          toStart.pop_front();
          start(*t);
          active[t->easy] = std::move(t);
        }
      }
      int still = 0;
      curl_multi_perform(multi, &still);
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = active.find(msg->easy_handle);
        if (it == active.end()) continue;
        // The result is read and the reply built before the handle is removed, since removal
        // invalidates msg and cleanup frees the handle that finish() queries.
        finish(*it->second, msg->data.result);
        curl_multi_remove_handle(multi, it->first);
        curl_easy_cleanup(it->first);
        active.erase(it);
      }
      // Sleeps until there is network activity, a wakeup from enqueue() or the destructor, or 50
      // ms have passed.
      if (!active.empty()) curl_multi_poll(multi, nullptr, 0, 50, nullptr);
    }
    for (auto& [easy, t] : active) {
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
    }
  }

  void start(Transfer& t) {
    t.easy = curl_easy_init();
    t.limit = limits.maxReplyBytes;
    curl_easy_setopt(t.easy, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // Keeps curl from using signals for timeouts, which does not go well with threads.
    curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t.easy, CURLOPT_USERAGENT, "Durnholt/1.0");
    // The identity travels in the requests: an https service must prove who it is.
    curl_easy_setopt(t.easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(t.easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) curl_easy_setopt(t.easy, CURLOPT_CAINFO, caFile.c_str());
    if (t.post) {
      curl_easy_setopt(t.easy, CURLOPT_POST, 1L);
      curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, t.body.c_str());
      curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
    }
    curl_multi_add_handle(multi, t.easy);
  }

  void finish(Transfer& t, CURLcode result) {
    HttpReply reply;
    // CURLE_OK means an answer came, whatever its status: a 404 is delivered with isError false
    // and status 404.
    if (result == CURLE_OK) {
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &reply.status);
      reply.body = std::move(t.received);
    } else {
      reply.isError = true;
      reply.errorMessage =
          t.tooLong ? "the reply is too long" : (t.error[0] ? t.error : curl_easy_strerror(result));
      log::warn("net", t.post ? "POST " : "GET ", withoutQuery(t.url), " failed: ", reply.errorMessage);
    }
    {
      std::lock_guard lock(mutex);
      done.emplace_back(t.id, std::move(reply));
    }
    // Lowered after the reply is queued, so whoever reads zero finds all the replies already in
    // done.
    running.fetch_sub(1);
    changed.notify_all();
  }

  RequestId enqueue(std::unique_ptr<Transfer> t, std::function<void(const HttpReply&)> onReply) {
    const RequestId id = next++;
    t->id = id;
    callbacks[id] = std::move(onReply);
    // Counted before the worker can see the request; otherwise a quick finish could take the count
    // below zero.
    running.fetch_add(1);
    {
      std::lock_guard lock(mutex);
      toStart.push_back(std::move(t));
    }
    changed.notify_all();
    // The condition variable wakes an idle worker, this call one that is waiting in
    // curl_multi_poll.
    curl_multi_wakeup(multi);
    return id;
  }
};

HttpClient::HttpClient() : HttpClient(Limits{}) {}

HttpClient::HttpClient(Limits limits) : impl_(std::make_unique<Impl>()) {
  static std::once_flag global;
  std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  impl_->limits = limits;
  impl_->multi = curl_multi_init();
  impl_->worker = std::thread([this] { impl_->loop(); });
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->changed.notify_all();
  curl_multi_wakeup(impl_->multi);
  impl_->worker.join();
  curl_multi_cleanup(impl_->multi);
}

RequestId HttpClient::postForm(const std::string& url, std::string body,
                               std::function<void(const HttpReply&)> onReply) {
  auto t = std::make_unique<Transfer>();
  t->url = url, t->body = std::move(body), t->post = true;
  return impl_->enqueue(std::move(t), std::move(onReply));
}

RequestId HttpClient::get(const std::string& url, std::function<void(const HttpReply&)> onReply) {
  auto t = std::make_unique<Transfer>();
  t->url = url;
  return impl_->enqueue(std::move(t), std::move(onReply));
}

// Forgets the callback but does not stop the transfer, which still counts in inFlight() until it
// ends. An unknown or already delivered id does nothing.
void HttpClient::cancel(RequestId id) {
  impl_->callbacks.erase(id);
}

void HttpClient::trustCertificatesIn(std::string pemFile) {
  std::lock_guard lock(impl_->mutex);
  impl_->caFile = std::move(pemFile);
}

size_t HttpClient::inFlight() const {
  return static_cast<size_t>(impl_->running.load());
}

size_t HttpClient::deliver(bool waitForAll, std::chrono::milliseconds limit) {
  ReadyReplies ready;
  {
    std::unique_lock lock(impl_->mutex);
    if (waitForAll) impl_->changed.wait_for(lock, limit, [&] { return impl_->running.load() == 0; });
    // Takes the queue under the lock and runs the callbacks after releasing it, so a callback can
    // start a request, which locks the same mutex. If the wait times out, the replies that did
    // arrive are still delivered.
    ready.swap(impl_->done);
  }
  return deliverReplies(ready, impl_->callbacks);
}

}  // namespace dh

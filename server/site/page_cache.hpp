#pragma once
// The rendered pages kept for a moment: a page is rendered at most once per `fresh` for all
// the visitors who ask for it, and each answer carries an ETag of its bytes, so a browser that
// has the page already gets a 304 without the body.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace dh::server::site {

struct CachedPage {
  int status = 200;
  std::string etag;  // quoted, as the header carries it
  std::shared_ptr<const std::string> body;
  std::string contentType;
  std::string location;
  std::chrono::steady_clock::time_point renderedAt;
};

class PageCache {
 public:
  using Clock = std::chrono::steady_clock;
  PageCache(Clock::duration fresh, std::size_t mostPages) : fresh_(fresh), mostPages_(mostPages) {}

  // The page of `key` rendered no longer than `fresh` ago, or a new one from `render`.
  // Rendering happens outside the lock; two visitors at once may both render, which is harmless.
  std::shared_ptr<const CachedPage> get(const std::string& key, const std::function<CachedPage()>& render,
                                        Clock::time_point now = Clock::now());

 private:
  const Clock::duration fresh_;
  const std::size_t mostPages_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const CachedPage>> pages_;
};

// A strong validator of the bytes: a quoted hex digest.
std::string etagOf(std::string_view bytes);
// Whether an If-None-Match header names this ETag (a list, "*", weak forms included).
bool matchesEtag(std::string_view ifNoneMatch, std::string_view etag);

}  // namespace dh::server::site

/*
 * Keeps rendered pages by key and decides whether a browser's copy still matches. get() looks
 * under the lock, renders without it, then stamps the page with its time and tag and stores it
 * under the lock again. The tag from etagOf() is what matchesEtag() later compares with the
 * request header. Pages are shared pointers to const, so one handed out outlives its removal from
 * the table.
 */
#include "server/site/page_cache.hpp"

#include <cstdint>
#include <cstdio>

namespace dh::server::site {

std::shared_ptr<const CachedPage> PageCache::get(const std::string& key,
                                                 const std::function<CachedPage()>& render,
                                                 Clock::time_point now) {
  {
    std::lock_guard lock(mutex_);
    const auto found = pages_.find(key);
    if (found != pages_.end() && now - found->second->renderedAt < fresh_) return found->second;
  }
  // The renderer must set a body, since the tag is taken from it below. If it throws, the table is
  // left as it was.
  auto page = std::make_shared<CachedPage>(render());
  // This is the time of the request, taken before rendering, so a slow rendering counts towards
  // the page's age.
  page->renderedAt = now;
  page->etag = etagOf(*page->body);
  std::lock_guard lock(mutex_);
  // Keys come from visitors (page numbers, names searched): the table is emptied when full.
  if (pages_.size() >= mostPages_) pages_.clear();
  pages_[key] = page;
  return page;
}

std::string etagOf(std::string_view bytes) {
  // Two FNV-1a hashes with different offsets: 128 bits, enough that two versions of a page
  // never share a tag.
  std::uint64_t a = 14695981039346656037ull, b = 0x84222325cbf29ce4ull;
  for (unsigned char c : bytes) {
    a = (a ^ c) * 1099511628211ull;
    b = (b ^ c) * 1099511628211ull + 0x9e3779b97f4a7c15ull;
  }
  char text[40];
  std::snprintf(text, sizeof text, "\"%016llx%016llx\"", static_cast<unsigned long long>(a),
                static_cast<unsigned long long>(b));
  return text;
}

bool matchesEtag(std::string_view header, std::string_view etag) {
  while (!header.empty()) {
    const auto comma = header.find(',');
    std::string_view one = header.substr(0, comma);
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
    while (!one.empty() && (one.front() == ' ' || one.front() == '\t')) one.remove_prefix(1);
    while (!one.empty() && (one.back() == ' ' || one.back() == '\t')) one.remove_suffix(1);
    // If-None-Match compares weakly, so W/"ab" counts as "ab".
    if (one.starts_with("W/")) one.remove_prefix(2);
    if (one == "*" || one == etag) return true;
  }
  return false;
}

}  // namespace dh::server::site

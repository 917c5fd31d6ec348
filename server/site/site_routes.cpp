/*
 * Turns a GET request into a file from memory, a rendered page or a 404. handle() splits the
 * target at the question mark, tries the files first and then page(), which checks the path and
 * query before it asks the cache for the page under a text key. The page is rendered from the
 * stores by a closure handed over with that key. Both kinds of result leave through answer(),
 * which adds the shared headers and decides between a full reply and a 304.
 */
#include "server/site/site_routes.hpp"

#include "formats/form.hpp"
#include "formats/numbers.hpp"
#include "race/data/game_counts.hpp"
#include "race/data/track_data.hpp"

namespace dh::server {
namespace {

// Page 1000000 is still accepted and 1000001 is not, which bounds the row offset that trackPage
// multiplies out of the page number.
constexpr std::int64_t kLargestPage = 1'000'000;

// A whole number in [low, high] from a piece of a path or query, or nullopt.
std::optional<std::int64_t> wholeIn(std::string_view text, std::int64_t low, std::int64_t high) {
  const auto value = format::parseWhole(text);
  // A leading zero is refused, so "07" does not pass for track 7 and each number has a single
  // spelling in the address.
  if (!value || *value < low || *value > high || text.starts_with('-') || text.starts_with('0'))
    return std::nullopt;
  return value;
}

// An absent field and an empty one look the same to the caller; pageOf() looks the field up itself
// because it must tell them apart.
std::string fieldOf(const format::Form& form, std::string_view name) {
  const auto* value = format::findField(form, name);
  return value ? *value : std::string();
}

// The page number of a query: 1 when absent; nullopt when it is not a page number.
std::optional<long> pageOf(const format::Form& form) {
  const auto* text = format::findField(form, "page");
  if (!text) return 1;
  const auto page = wholeIn(*text, 1, kLargestPage);
  return page ? std::optional<long>(static_cast<long>(*page)) : std::nullopt;
}

// Leaves the etag unset, which is why handle() computes one itself for the not-found page.
site::CachedPage cached(site::Page page, std::string contentType = "text/html; charset=utf-8") {
  site::CachedPage made;
  made.status = page.status;
  made.body = std::make_shared<const std::string>(std::move(page.html));
  made.contentType = std::move(contentType);
  made.location = std::move(page.location);
  return made;
}

// Called by answer() and by the 405 branch of handle(), so refusals carry these headers too.
void secure(ServiceReply& reply) {
  reply.headers.emplace_back("Content-Security-Policy", std::string(SiteRoutes::kContentSecurityPolicy));
  reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
  reply.headers.emplace_back("Referrer-Policy", "no-referrer");
}

// The answer with its validator: 304 without a body when the browser has these bytes.
ServiceReply answer(int status, const std::shared_ptr<const std::string>& body,
                    const std::string& contentType, const std::string& etag, std::string_view ifNoneMatch,
                    const char* cacheControl) {
  ServiceReply reply;
  secure(reply);
  reply.contentType = contentType;
  reply.headers.emplace_back("ETag", etag);
  reply.headers.emplace_back("Cache-Control", cacheControl);
  // Only a 200 may become a 304; an error or a redirect keeps its own status even if the tag
  // matches. The ETag and Cache-Control headers are already set by now, so the 304 carries them as
  // well.
  if (status == 200 && site::matchesEtag(ifNoneMatch, etag)) {
    reply.status = 304;
    return reply;
  }
  reply.status = status;
  reply.sharedBody = body;
  return reply;
}

}  // namespace

SiteRoutes::SiteRoutes(site::SiteStores stores, const std::filesystem::path& assets)
    : stores_(stores), files_(assets) {}

// Owning a path does not mean a page exists: "/track/0" is owned here and then ends as a 404 in
// handle(). The slash in the prefixes keeps out paths such as "/racers".
bool SiteRoutes::owns(std::string_view path) const {
  return path == "/" || path == "/players" || path == "/race" || path == "/apps/android.asp" ||
         path.starts_with("/track/") || path.starts_with("/race/") || path.starts_with("/site/") ||
         path.starts_with("/images/");
}

// Files come from memory, while pages may have to wait for a store. An unknown name under these
// two prefixes matches no case in page(), so it reads no store either.
Lane SiteRoutes::lane(const ServiceRequest& request) const {
  const std::string_view target = request.target;
  return target.starts_with("/site/") || target.starts_with("/images/") ? Lane::Inline : Lane::Reader;
}

std::shared_ptr<const site::CachedPage> SiteRoutes::page(std::string_view path, std::string_view query) {
  const auto form = format::parseForm(query);
  if (!form) return nullptr;
  // Wraps a page function into the closure the cache takes, with the stores filled in. The page
  // functions passed in below capture their values by copy, so they do not depend on the request's
  // path and query views.
  const auto render = [this](auto make) { return [this, make] { return cached(make(stores_)); }; };
  if (path == "/") return cache_.get("home", render([](auto& s) { return site::homePage(s); }));
  if (path == "/apps/android.asp") return cache_.get("more", [] { return cached(site::moreGamesPage()); });
  if (path.starts_with("/track/")) {
    const auto track = wholeIn(path.substr(7), 1, kTracks);
    const auto page = pageOf(*form);
    if (!track || !page) return nullptr;
    // Page 2 of track 3 has the key "track 3 2"; the leading word keeps the kinds of page apart.
    // Whatever changes the page's content must be in its key, or one visitor would get another's
    // page.
    return cache_.get("track " + std::to_string(*track) + " " + std::to_string(*page),
                      render([track = static_cast<int>(*track), page = *page](auto& s) {
                        return site::trackPage(s, track, page);
                      }));
  }
  if (path == "/players") {
    const auto page = pageOf(*form);
    if (!page) return nullptr;
    const std::string name = fieldOf(*form, "name");
    // The name goes last because it is free text: after the number, its spaces and digits cannot
    // be mistaken for another page's key.
    return cache_.get("players " + std::to_string(*page) + " " + name,
                      render([name, page = *page](auto& s) { return site::playersPage(s, name, page); }));
  }
  if (path == "/race") {
    const auto track = wholeIn(fieldOf(*form, "track"), 1, kTracks);
    if (!track) return nullptr;
    const std::string name = fieldOf(*form, "name");
    // Cannot clash with the "race 17" keys below, where digits follow the first word and not "of".
    return cache_.get("race of " + std::to_string(*track) + " " + name,
                      render([name, track = static_cast<int>(*track)](auto& s) {
                        return site::raceOfPlayer(s, name, track);
                      }));
  }
  if (path.starts_with("/race/")) {
    std::string_view rest = path.substr(6);
    const bool json = rest.ends_with("/path.json");
    // Drops the ten characters of "/path.json", so "/race/17/path.json" leaves "17" for the same
    // id check as the plain page.
    if (json) rest.remove_suffix(10);
    const auto id = wholeIn(rest, 1, INT64_MAX);
    if (!id) return nullptr;
    if (json) {
      // Does not go through render, whose pages are all marked as HTML.
      return cache_.get("path " + std::to_string(*id), [this, id = *id] {
        return cached(site::racePathJson(stores_, id), "application/json");
      });
    }
    return cache_.get("race " + std::to_string(*id),
                      render([id = *id](auto& s) { return site::racePage(s, id); }));
  }
  return nullptr;
}

ServiceReply SiteRoutes::handle(const ServiceRequest& request) {
  const auto question = request.target.find('?');
  // Without a question mark the position is npos, and substr then gives the whole target.
  const std::string_view path = request.target.substr(0, question);
  const std::string_view query =
      question == std::string_view::npos ? std::string_view() : request.target.substr(question + 1);
  if (request.method != "GET") {
    ServiceReply refused;
    secure(refused);
    refused.status = 405;
    refused.body = "error: use GET";
    refused.note = "use GET";
    return refused;
  }
  // The query plays no part in finding a file, so "/site/site.css?v=2" gives the same bytes as the
  // bare path.
  if (const auto* file = files_.find(path))
    return answer(200, file->bytes, file->contentType, file->etag, request.ifNoneMatch,
                  "public, max-age=3600");
  const auto found = page(path, query);
  if (!found) {
    const auto missing = cached(site::notFoundPage("There is no such page."));
    return answer(404, missing.body, missing.contentType, site::etagOf(*missing.body), {}, "no-cache");
  }
  ServiceReply reply =
      answer(found->status, found->body, found->contentType, found->etag, request.ifNoneMatch,
             // Pages change with every upload: a browser asks again each time and
             // gets 304 while nothing changed.
             "no-cache");
  if (!found->location.empty()) reply.headers.emplace_back("Location", found->location);
  // The note is set just for pages that are not a plain 200, such as redirects and failures.
  if (found->status != 200) reply.note = "page " + std::to_string(found->status);
  return reply;
}

}  // namespace dh::server

#pragma once
// The web site on the race service, beside the game's protocol:
//   /                         the ten tracks and the fastest races
//   /track/N?page=P           a track's leaderboard and its races, fastest first
//   /players?name=X&page=P    the player search (the exact name first, then names beginning so)
//   /race/ID, /race/ID/path.json   a race with its replay, and its path for the replay script
//   /race?name=X&track=N      a player's race on a track (the challenge message links here)
//   /apps/android.asp?game=.. the maker's more-games page
//   /site/..., /images/...    the style sheet, the script and the track pictures
// Pages are rendered on the readers' pool and kept a second; every answer has an ETag (a
// matching If-None-Match gets 304) and a strict Content-Security-Policy: no inline script or
// style, nothing from elsewhere.
#include <filesystem>

#include "server/service/route_handler.hpp"
#include "server/site/page_cache.hpp"
#include "server/site/pages.hpp"
#include "server/site/site_files.hpp"

namespace dh::server {

class SiteRoutes final : public RouteHandler {
 public:
  SiteRoutes(site::SiteStores stores, const std::filesystem::path& assets);

  bool owns(std::string_view path) const override;
  Lane lane(const ServiceRequest& request) const override;
  ServiceReply handle(const ServiceRequest& request) override;

  static constexpr std::string_view kContentSecurityPolicy =
      "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
      "form-action 'self'; base-uri 'none'; frame-ancestors 'none'";

 private:
  // The page of a path and query, by its cache key; nullopt for a path that is no page.
  std::shared_ptr<const site::CachedPage> page(std::string_view path, std::string_view query);

  site::SiteStores stores_;
  site::SiteFiles files_;
  site::PageCache cache_{std::chrono::seconds(1), 4096};
};

}  // namespace dh::server

#pragma once
// The pages of the web site, each rendered whole from the stores: the home page with the ten
// tracks, a track's leaderboard and races, the player search, a race with its replay, and the
// maker's more-games page. A page is HTML with a status; storage failures give a 500 page.
#include <string>
#include <string_view>

#include "server/leaderboards/leaderboard_store.hpp"
#include "server/site/site_store.hpp"
#include "server/store/race_store.hpp"

namespace dh::server::site {

struct SiteStores {
  RaceStore& races;
  LeaderboardStore& boards;
  SiteStore& site;
};

struct Page {
  int status = 200;
  std::string html;
  std::string location;  // a redirect's target (status 302)
};

inline constexpr int kRowsPerPage = 20;
inline constexpr int kBoardRowsOnTrackPage = 10;

Page homePage(SiteStores& stores);
Page trackPage(SiteStores& stores, int track, long page);
Page playersPage(SiteStores& stores, std::string_view name, long page);
Page racePage(SiteStores& stores, RaceId id);
// The race's path for the replay script, as JSON (status 404 with "{}" for no such race).
Page racePathJson(SiteStores& stores, RaceId id);
// The race of a player on a track, by name: a redirect to its page (the challenge links here,
// so the link still finds the player's newest race on the track).
Page raceOfPlayer(SiteStores& stores, std::string_view name, int track);
Page moreGamesPage();

Page notFoundPage(std::string_view what);
Page failedPage();

// What a board says of its laps: each came with its race, which the service drove again.
inline constexpr std::string_view kBoardDriven =
    "Every lap was driven again by the service: it comes from the service's own drive of the race it "
    "was set in.";

// Shared pieces of the pages.
std::string trackTitle(int track);                                   // "3. Copper Hill"
std::string className(int carType);                                  // "Sprint car"
std::string pager(std::string_view base, long page, long lastPage);  // base ends with "?" or "&"
long lastPageOf(long total);
// A race's time linking to its page, marked when the service did not drive it again.
std::string raceTimeLink(const RaceSummary& race);
// Table rows of races numbered from `firstNumber`, with the track column when asked.
std::string raceRows(const RacePage& races, long firstNumber, bool withTrack);

}  // namespace dh::server::site

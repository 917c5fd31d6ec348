// The player search: the player of exactly that name first (with their best laps), then the
// races of players whose names begin with it, as the service's search finds them.
#include "server/service/names.hpp"
#include "server/site/html.hpp"
#include "server/site/pages.hpp"

namespace dh::server::site {
namespace {

// Without laps there is no heading either, so the caller can append the result unconditionally.
std::string bestLaps(std::string_view name, const std::vector<PlayerLap>& laps) {
  if (laps.empty()) return {};
  std::string rows;
  for (const auto& lap : laps) {
    rows += "<tr><td><a href=\"/track/" + std::to_string(lap.track) + "\">" + escape(trackTitle(lap.track)) +
            "</a></td><td class=\"num\">" + lapTime(lap.standing.lapMs) + "</td><td class=\"num\">" +
            std::to_string(lap.standing.rank) + "</td></tr>\n";
  }
  return "<h2>Best laps of " + escape(name) +
         "</h2>\n<table class=\"board\"><thead><tr><th>Track</th><th class=\"num\">Lap</th><th "
         "class=\"num\">Rank</th></tr></thead><tbody>\n" +
         rows + "</tbody></table>\n";
}

}  // namespace

// The stores are asked with the key made by nameKey(), while headings and links show the name as
// the visitor typed it. Pages count from 1.
Page playersPage(SiteStores& stores, std::string_view name, long page) {
  // The bare search page is answered before any store is read, and with status 200, since an empty
  // search is no error.
  if (name.empty()) {
    return {200,
            document("Players", "<h1>Players</h1>\n<p>Search for a driver by name with the box above.</p>\n"),
            {}};
  }
  const std::string key = nameKey(name);
  const auto laps = stores.boards.lapsOfName(key);
  // The second argument is the number of races to skip: page 3 skips 40 and its rows are numbered
  // from 41.
  const auto races = stores.races.racesOfNames(key, (page - 1) * kRowsPerPage, kRowsPerPage);
  if (!laps || !races) return failedPage();
  std::string main = "<h1>Drivers named &ldquo;" + escape(name) + "&rdquo;</h1>\n" + bestLaps(name, *laps);
  if (races->races.empty()) {
    // "No driver" is claimed only when this is the first page and there are no laps either. A
    // driver with laps but no races, or a page past the end, gets the milder text.
    main += page == 1 && laps->empty() ? "<p class=\"empty\">No driver found with that name.</p>\n"
                                       : "<p class=\"empty\">No races found.</p>\n";
  } else {
    main +=
        "<h2>Races</h2>\n<table class=\"races\"><thead><tr><th "
        "class=\"num\">#</th><th>Track</th><th>Driver</th>"
        "<th>Car</th><th class=\"num\">Time</th></tr></thead><tbody>\n" +
        raceRows(*races, (page - 1) * kRowsPerPage + 1, true) + "</tbody></table>\n";
  }
  // The separator is written as a character reference because pager() puts the base into an href
  // unchanged. The pager also follows an empty list, so a visitor past the last of several pages
  // can get back.
  main += pager("/players?name=" + queryValue(name) + "&amp;", page, lastPageOf(races->total));
  return {200, document("Drivers named " + escape(name), main), {}};
}

}  // namespace dh::server::site

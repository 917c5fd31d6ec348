// The home page: the ten speedways with their pictures, each with its fastest race and its
// fastest lap, and the table of the fastest races.
#include "race/data/game_counts.hpp"
#include "server/site/html.hpp"
#include "server/site/pages.hpp"

namespace dh::server::site {

// One pass over the tracks builds both the cards and the table rows, so each track's stores are
// asked once for the two parts.
Page homePage(SiteStores& stores) {
  std::string cards, fastest;
  for (int track = 1; track <= kTracks; ++track) {
    // One row from the start is enough for the leader, while `total` still gives the number of
    // races for the card.
    const auto races = stores.races.racesOnTrack(track, 0, 1);
    const auto board = stores.boards.board(track, 0, 1);
    // A failed read on a single track gives up the whole page, so a storage failure is not shown
    // as a track without races.
    if (!races || !board) return failedPage();
    const std::string number = std::to_string(track);
    cards += "<li class=\"track\"><a href=\"/track/" + number + "\"><img src=\"/images/track" + number +
             "/track.png\" width=\"180\" height=\"90\" alt=\"\"><strong>" + escape(trackTitle(track)) +
             "</strong></a>\n<span>" + count(races->total) + (races->total == 1 ? " race" : " races");
    // A track without laps keeps its card and its race count, and only the best lap is left out.
    if (!board->rows.empty()) {
      const auto& leader = board->rows.front();
      cards += " &middot; best lap " + lapTime(leader.lapMs) + " by " + playerLink(leader.name);
    }
    cards += "</span></li>\n";
    // A track without races adds no row, so `fastest` stays empty only when no track has one,
    // which the test below relies on.
    if (!races->races.empty()) {
      const auto& race = races->races.front();
      fastest += "<tr><td><a href=\"/track/" + number + "\">" + escape(trackTitle(track)) + "</a></td><td>" +
                 playerLink(race.userName) + "</td><td class=\"num\">" + raceTimeLink(race) + "</td></tr>\n";
    }
  }
  std::string main =
      "<h1>The ten speedways</h1>\n<ul class=\"tracks\">\n" + cards + "</ul>\n<h2>Fastest races</h2>\n";
  if (fastest.empty())
    main += "<p>No races uploaded yet.</p>\n";
  else
    main +=
        "<table class=\"races\"><thead><tr><th>Track</th><th>Driver</th><th "
        "class=\"num\">Time</th></tr></thead>"
        "<tbody>\n" +
        fastest + "</tbody></table>\n";
  main +=
      "<p class=\"note\">The service drives every uploaded race and every best lap again from the "
      "driver's own controls and keeps what its own drive gives; races stored before it did so are "
      "marked &ldquo;not driven again&rdquo;.</p>\n";
  return {200, document("Speedways", main), {}};
}

}  // namespace dh::server::site

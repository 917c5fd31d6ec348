// A track's page: its leaderboard of best laps and its races, fastest first (the order of the
// game's race list), a page at a time.
#include <algorithm>

#include "race/data/game_counts.hpp"
#include "server/site/html.hpp"
#include "server/site/pages.hpp"

namespace dh::server::site {
namespace {

// The driver count under the table comes from board.total, not from the rows shown, since
// trackPage asks for a limited number of rows.
std::string boardTable(const BoardPage& board) {
  if (board.rows.empty()) return "<p>No laps on this board yet.</p>\n";
  std::string rows;
  for (const auto& row : board.rows) {
    rows += "<tr><td class=\"num\">" + std::to_string(row.rank) + "</td><td>" + playerLink(row.name) +
            "</td><td class=\"num\">" + lapTime(row.lapMs) + "</td></tr>\n";
  }
  return "<table class=\"board\"><thead><tr><th class=\"num\">#</th><th>Driver</th><th class=\"num\">Best "
         "lap</th></tr></thead><tbody>\n" +
         rows + "</tbody></table>\n<p class=\"note\">" + count(board.total) +
         (board.total == 1 ? " driver" : " drivers") + " on this board. " + std::string(kBoardDriven) +
         "</p>\n";
}

}  // namespace

// Builds only the body rows, so the caller's heading must match: four columns without the track,
// five with it. The numbering starts at firstNumber, which lets a later page carry on from the one
// before.
std::string raceRows(const RacePage& races, long firstNumber, bool withTrack) {
  std::string rows;
  long number = firstNumber;
  for (const auto& race : races.races) {
    rows += "<tr><td class=\"num\">" + std::to_string(number++) + "</td>";
    if (withTrack)
      rows += "<td><a href=\"/track/" + std::to_string(race.track) + "\">" + escape(trackTitle(race.track)) +
              "</a></td>";
    rows += "<td>" + playerLink(race.userName) + "</td><td class=\"car\">" + className(race.carType) + " " +
            std::to_string(race.car) + "</td><td class=\"num\">" + raceTimeLink(race) + "</td></tr>\n";
  }
  return rows;
}

long lastPageOf(long total) {
  // Rounds up: with 20 rows a page, 41 races give (41 + 19) / 20 = 3 pages. An empty list gives 0
  // here, which max raises to 1.
  return std::max(1L, (total + kRowsPerPage - 1) / kRowsPerPage);
}

// Expects a page of 1 or more, as pageOf() ensures, because page 0 would give a negative offset.
// The board starts at its first row on each page; only the race list moves.
Page trackPage(SiteStores& stores, int track, long page) {
  const auto board = stores.boards.board(track, 0, kBoardRowsOnTrackPage);
  const auto races = stores.races.racesOnTrack(track, (page - 1) * kRowsPerPage, kRowsPerPage);
  // If either read fails the whole page fails, so a storage error is not shown as an empty list.
  if (!board || !races) return failedPage();
  const std::string number = std::to_string(track);
  // The links go round in a circle: track 1 leads back to the last track, and the last one on to
  // track 1.
  const int previous = track == 1 ? kTracks : track - 1;
  const int next = track == kTracks ? 1 : track + 1;
  std::string main = "<nav class=\"tracknav\"><a href=\"/track/" + std::to_string(previous) + "\">&lsaquo; " +
                     escape(trackTitle(previous)) + "</a><a href=\"/track/" + std::to_string(next) + "\">" +
                     escape(trackTitle(next)) + " &rsaquo;</a></nav>\n<h1>" + escape(trackTitle(track)) +
                     "</h1>\n<img class=\"map\" src=\"/images/track" + number +
                     "/track.png\" width=\"180\" height=\"90\" alt=\"\">\n<h2>Best laps</h2>\n" +
                     boardTable(*board) + "<h2>Races</h2>\n";
  // A page past the end is still an ordinary page with a message, and the pager below shows the
  // way back.
  if (races->races.empty()) {
    main += page == 1 ? "<p>No races on this track yet.</p>\n" : "<p>No races on this page.</p>\n";
  } else {
    main +=
        "<table class=\"races\"><thead><tr><th class=\"num\">#</th><th>Driver</th><th>Car</th><th "
        "class=\"num\">Time</th></tr></thead><tbody>\n" +
        raceRows(*races, (page - 1) * kRowsPerPage + 1, false) + "</tbody></table>\n";
  }
  main += pager("/track/" + number + "?", page, lastPageOf(races->total));
  return {200, document(escape(trackTitle(track)), main), {}};
}

}  // namespace dh::server::site

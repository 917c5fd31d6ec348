// A race's page: who drove it, the recorded path over the track's picture with the ghost
// replayed along it (play, pause and a time slider, by /site/race.js), and the lap splits.
#include <cstdio>

#include "server/service/names.hpp"
#include "server/site/html.hpp"
#include "server/site/pages.hpp"
#include "server/site/race_path.hpp"

namespace dh::server::site {
namespace {

constexpr std::size_t kPolylineStep = 2;  // every other sample: a few thousand points at most

// Two decimals, as 12.345 would be too fine for the table; the fixed buffer bounds the text.
std::string seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", value);
  return text;
}

std::string trackPicture(int track) {
  // The eight tiles of the world, 500 units each, four across and two down, as the race lays them.
  std::string tiles;
  // Tiles count from 1, hence the i - 1. Tile 4 lies at x 1500, y 0; tile 6 at x 500 * (5 % 4) =
  // 500, y 500 * (5 / 4) = 500. Together they fill the 2000 by 1000 view box in racePage.
  for (int i = 1; i <= 8; ++i) {
    tiles += "<image href=\"/images/track" + std::to_string(track) + "/track_0" + std::to_string(i) +
             ".jpg\" x=\"" + std::to_string(500 * ((i - 1) % 4)) + "\" y=\"" +
             std::to_string(500 * ((i - 1) / 4)) + "\" width=\"500\" height=\"500\"/>";
  }
  return tiles;
}

std::string splitsTable(const RacePath& path) {
  // Without a finished lap there is no table, and front() below needs at least one entry.
  if (path.lapSeconds.empty()) return {};
  std::string rows;
  double best = path.lapSeconds.front();
  for (double lap : path.lapSeconds) best = std::min(best, lap);
  for (std::size_t lap = 0; lap < path.lapSeconds.size(); ++lap) {
    // Exact comparison of doubles works here because `best` is a copy of one of these values; laps
    // that tie are all marked. The loop also reads lapEndsAt by the same index, so it must have an
    // entry for each lap.
    rows += std::string("<tr") + (path.lapSeconds[lap] == best ? " class=\"best\"" : "") +
            "><td class=\"num\">" + std::to_string(lap + 1) + "</td><td class=\"num\">" +
            seconds(path.lapSeconds[lap]) + "</td><td class=\"num\">" + seconds(path.lapEndsAt[lap]) +
            "</td></tr>\n";
  }
  return "<h2>Lap splits</h2>\n<table class=\"splits\"><thead><tr><th class=\"num\">Lap</th><th "
         "class=\"num\">Time</th><th class=\"num\">At</th></tr></thead><tbody>\n" +
         rows + "</tbody></table>\n";
}

// Loads the race and its path; nullopt with `failure` set when that is not possible.
std::optional<std::pair<RaceSummary, RacePath>> loadRace(SiteStores& stores, RaceId id, Page& failure) {
  // Two layers of optional: an empty outer one means the store failed, an empty inner one that
  // there is no such race.
  const auto race = stores.site.race(id);
  // The recording is asked for only when the race exists, so an empty `recording` can mean either
  // a failed read or no race; the next test tells them apart.
  const auto recording = race && *race ? stores.races.recording(id) : std::nullopt;
  if (!race || (*race && !recording)) {
    failure = failedPage();
    return std::nullopt;
  }
  // The order matters: a missing race leaves `recording` empty, so it must be ruled out before
  // `recording->found`. A race whose recording is gone by the second read also ends as not found.
  if (!*race || !recording->found) {
    failure = notFoundPage("There is no race with that number. A driver's newer race replaces the old one.");
    return std::nullopt;
  }
  // Start side 2 reads slot 1 of the recording, and any other side reads slot 2.
  const int recordedSlot = (*race)->startSide == 2 ? 1 : 2;
  return std::make_pair(
      **race, racePath((*race)->track, recordedSlot, std::string(recording->data()), (*race)->carType));
}

// Whether the service drove the race again from the player's inputs, or (a race stored before
// it did) took it on its path alone.
std::string drivenNote(const RaceSummary& race) {
  if (race.driven)
    return "<p class=\"driven\">Driven again by the service from the driver's own controls: the path "
           "and the time here are the service's own drive of the race.</p>\n";
  return "<p class=\"driven not\">Not driven again: stored before the service drove every race again, "
         "this race was checked by its path alone.</p>\n";
}

}  // namespace

Page racePage(SiteStores& stores, RaceId id) {
  Page failure;
  const auto loaded = loadRace(stores, id, failure);
  if (!loaded) return failure;
  // These names refer into `loaded`, which has to live as long as they are used.
  const auto& [race, path] = *loaded;
  const std::string number = std::to_string(id);
  // The time of the last point is the length of the replay and becomes the slider's maximum; a
  // path without points gives 0.
  const double duration = path.points.empty() ? 0 : path.points.back().seconds;
  char end[32];
  // Formatted to match the slider's step of 0.01, where to_string would write six decimals.
  std::snprintf(end, sizeof end, "%.2f", duration);
  std::string main = "<h1>" + escape(race.userName) + " on <a href=\"/track/" + std::to_string(race.track) +
                     "\">" + escape(trackTitle(race.track)) + "</a></h1>\n<p class=\"facts\">" +
                     raceTime(race.timerHundredths) + " &middot; " + std::to_string(race.laps) +
                     " laps &middot; " + className(race.carType) + " " + std::to_string(race.car) +
                     " &middot; number " + std::to_string(race.carNumber) + " &middot; " +
                     playerLink(race.userName) + "</p>\n" + drivenNote(race);
  // The ghost starts on the first point of the path, or at 0,0 when there is none. The line is
  // thinned by kPolylineStep, while the path behind data-path is a separate answer made by
  // racePathJson.
  main += "<figure class=\"replay\" id=\"replay\" data-path=\"/race/" + number + "/path.json\">\n" +
          "<svg viewBox=\"0 0 2000 1000\" role=\"img\" aria-label=\"The race's path on the track\">" +
          trackPicture(race.track) + "<polyline id=\"path\" points=\"" + polylinePoints(path, kPolylineStep) +
          "\"/><circle id=\"ghost\" r=\"16\" cx=\"" +
          std::to_string(path.points.empty() ? 0 : path.points.front().x) + "\" cy=\"" +
          std::to_string(path.points.empty() ? 0 : path.points.front().y) + "\"/></svg>\n" +
          "<div class=\"controls\"><button type=\"button\" id=\"play\">Play</button>"
          "<input type=\"range\" id=\"time\" min=\"0\" max=\"" +
          end +
          "\" step=\"0.01\" value=\"0\" "
          "aria-label=\"Race time\"><output id=\"clock\">0.00 s</output></div>\n</figure>\n";
  main += splitsTable(path);
  // document() takes its title as HTML, so the driver's name is escaped here as in the heading.
  return {200,
          document(escape(race.userName) + " on " + escape(trackTitle(race.track)), main, "/site/race.js"),
          {}};
}

Page racePathJson(SiteStores& stores, RaceId id) {
  Page failure;
  const auto loaded = loadRace(stores, id, failure);
  // Keeps the status of the failure, 404 or 500, but drops its HTML, so a script that expects JSON
  // still gets an object it can parse.
  if (!loaded) return {failure.status, "{}", {}};
  return {200, pathJson(loaded->second), {}};
}

Page raceOfPlayer(SiteStores& stores, std::string_view name, int track) {
  // The name is turned into its key before the lookup. The answer has two layers, as in loadRace:
  // outer empty for a failed store, inner empty for no race.
  const auto race = stores.site.raceOf(nameKey(name), track);
  if (!race) return failedPage();
  if (!*race) return notFoundPage("That driver has no race on that track.");
  return {302, {}, "/race/" + std::to_string(**race)};
}

}  // namespace dh::server::site

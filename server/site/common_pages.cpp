// The pieces every page shares, and the pages for what is not there.
#include "race/data/track_names.hpp"
#include "server/site/html.hpp"
#include "server/site/pages.hpp"

namespace dh::server::site {

// Plain text, not HTML: the pages pass it through escape().
std::string trackTitle(int track) {
  return std::to_string(track) + ". " + std::string(trackName(track));
}

// Class 0 and every number outside 1 to 3 read as a sprint car, so no value is left without a
// name.
std::string className(int carType) {
  switch (carType) {
    case 1:
      return "Midget";
    case 2:
      return "Modified";
    case 3:
      return "Late model";
    default:
      return "Sprint car";
  }
}

// `base` goes into the links unescaped, so it must already be fit for an attribute.
std::string pager(std::string_view base, long page, long lastPage) {
  if (lastPage <= 1) return {};
  const std::string prefix(base);
  auto link = [&](long to, const char* label, const char* rel) {
    // A target outside the pages, or the current page, becomes plain text. On page 1 of 3, First
    // and Previous are off, Next leads to 2 and Last to 3.
    if (to < 1 || to > lastPage || to == page) return std::string("<span class=\"off\">") + label + "</span>";
    return "<a href=\"" + prefix + "page=" + std::to_string(to) + "\" rel=\"" + rel + "\">" + label + "</a>";
  };
  return "<nav class=\"pager\">" + link(1, "&laquo; First", "first") +
         link(page - 1, "&lsaquo; Previous", "prev") + "<span>Page " + std::to_string(page) + " of " +
         std::to_string(lastPage) + "</span>" + link(page + 1, "Next &rsaquo;", "next") +
         link(lastPage, "Last &raquo;", "last") + "</nav>\n";
}

std::string raceTimeLink(const RaceSummary& race) {
  std::string link =
      "<a href=\"/race/" + std::to_string(race.id) + "\">" + raceTime(race.timerHundredths) + "</a>";
  // The mark follows the closed link, so it is not part of what is clicked.
  if (!race.driven) link += "<span class=\"undriven\">not driven again</span>";
  return link;
}

// `what` is plain text and is escaped here; callers must not escape it first.
Page notFoundPage(std::string_view what) {
  return {404, document("Not found", "<h1>Not found</h1>\n<p>" + escape(what) + "</p>\n"), {}};
}

Page failedPage() {
  return {500,
          document("Unavailable",
                   "<h1>Unavailable</h1>\n<p>The races could not be read. Please try again.</p>\n"),
          {}};
}

}  // namespace dh::server::site

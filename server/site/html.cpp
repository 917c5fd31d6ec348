/*
 * Turns names, times and counts into pieces of HTML and wraps a finished main part in the frame
 * common to the pages. The pieces build on one another: lapTime() rounds and hands over to
 * raceTime(), and playerLink() joins queryValue() and escape(). Nothing is kept between calls.
 * Escaping happens when a piece is made, because document() copies its arguments unchanged.
 */
#include "server/site/html.hpp"

#include <cstdio>

#include "formats/form.hpp"

namespace dh::server::site {

std::string escape(std::string_view text) {
  std::string out;
  // An eighth of spare room covers the odd reference without growing the string; more of them only
  // cost a reallocation.
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string queryValue(std::string_view text) {
  return format::formEncodeComponent(text);
}

// Expects zero or more, as the sign of a negative would appear in both parts. The fraction is
// padded to two digits: 8305 gives "83.05 s", not "83.5 s".
std::string raceTime(std::int64_t hundredths) {
  char text[40];
  std::snprintf(text, sizeof text, "%lld.%02lld s", static_cast<long long>(hundredths / 100),
                static_cast<long long>(hundredths % 100));
  return text;
}

// Rounds to the nearest hundredth, halves up: 12344 gives 1234 and "12.34 s", 12345 gives 1235 and
// "12.35 s".
std::string lapTime(std::int64_t milliseconds) {
  return raceTime((milliseconds + 5) / 10);
}

std::string count(long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  // Works from the right, so a comma put in doesn't move the places still to come: 1234567 gets
  // one at 4, then one at 1. Stopping above 0 keeps "123" from starting with a comma.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return value < 0 ? "-" + digits : digits;
}

// The name is encoded twice in different ways, for the query string and for the visible text; the
// two results can't be swapped.
std::string playerLink(std::string_view name) {
  return "<a class=\"who\" href=\"/players?name=" + queryValue(name) + "\">" + escape(name) + "</a>";
}

std::string document(std::string_view title, std::string_view main, std::string_view script) {
  std::string page;
  page.reserve(main.size() + 1200);
  page +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  page += title;
  page +=
      " - Durnholt races</title>\n<link rel=\"stylesheet\" href=\"/site/site.css\">\n"
      "<link rel=\"icon\" type=\"image/png\" href=\"/images/track1/map.png\">\n";
  if (!script.empty()) {
    page += "<script src=\"";
    page += script;
    page += "\" defer></script>\n";
  }
  page +=
      "</head>\n<body>\n<header>\n<a class=\"brand\" href=\"/\">Durnholt races</a>\n"
      "<form class=\"search\" action=\"/players\" method=\"get\" role=\"search\">"
      "<input name=\"name\" placeholder=\"Find a player\" aria-label=\"Player name\">"
      "<button type=\"submit\">Search</button></form>\n</header>\n<main>\n";
  page += main;
  page +=
      "</main>\n<footer><a href=\"/\">Tracks</a> &middot; <a href=\"/apps/android.asp?game=marlok2\">More "
      "games</a></footer>\n</body>\n</html>\n";
  return page;
}

}  // namespace dh::server::site

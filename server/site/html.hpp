#pragma once
// Writing the site's HTML: every text that comes from a player (names above all: they may hold
// any character the service accepts) goes through escape() or queryValue(), never in raw.
#include <cstdint>
#include <string>
#include <string_view>

namespace dh::server::site {

// Text for an element or a quoted attribute: & < > " ' become character references.
std::string escape(std::string_view text);

// A value for a query string in a link (percent-encoded; safe in an attribute as it is).
std::string queryValue(std::string_view text);

// Hundredths of a second as "83.45 s"; milliseconds likewise ("12.34 s").
std::string raceTime(std::int64_t hundredths);
std::string lapTime(std::int64_t milliseconds);

// Thousands separators: 100000 -> "100,000".
std::string count(long value);

// The whole document around a page's main part: head (title, style sheet, viewport), the
// site's header with the player search, and the footer. `script` names a script file to load
// ("/site/race.js"), or is empty. `title` and `main` are HTML already (escape what goes in).
std::string document(std::string_view title, std::string_view main, std::string_view script = {});

// The link to a player's page by name.
std::string playerLink(std::string_view name);

}  // namespace dh::server::site

#pragma once
// The spans of the search's order in the SQLite file (name_spans.hpp).
#include <optional>
#include <string_view>
#include <vector>

#include "server/store/name_spans.hpp"
#include "server/store/sqlite/sqlite_db.hpp"

namespace dh::server {

// The page of the search for `nameKey` by its spans, or nullopt for a narrow search (read as
// before) or when the file failed (`failed`).
std::optional<RacePage> sqliteNamePageBySpans(SqliteConnection& db, std::string_view nameKey, long offset,
                                              int count, bool& failed);

// In the open write transaction that stored a race of `player`: splits the player's span when
// it grew past two spacings. False when the file failed.
bool sqliteSpaceNames(SqliteConnection& db, UserId player);

// `count` races of names from the player of key `first` on (up to `upper`), from the `skip`th.
std::optional<std::vector<RaceSummary>> sqliteRacesOfNamesFrom(SqliteConnection& db, std::string_view first,
                                                               std::string_view upper, std::int64_t skip,
                                                               int count);

}  // namespace dh::server

#pragma once
// The spans of the search's order in the SQLite file (name_spans.hpp).
#include <optional>
#include <string_view>
#include <vector>

#include "server/store/name_spans.hpp"
#include "server/store/sqlite/sqlite_db.hpp"

namespace dh::server {

// The players' race counts from key ?1 up to ?2 in the search's order, from the index of
// name_key and race_count alone (no table row): what a narrow search and a span's split count.
inline constexpr const char* kSqliteNameCounts =
    "SELECT race_count, name_key FROM users WHERE name_key >= ?1 AND name_key < ?2 AND race_count > 0 "
    "ORDER BY name_key";
// Above every name key: UTF-8 text never holds the byte 0xFF, and text compares byte by byte, so
// the keys beginning with a key run from the key itself up to the key followed by this.
inline constexpr std::string_view kAboveEveryKey = "\xFF";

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

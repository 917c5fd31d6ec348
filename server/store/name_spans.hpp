#pragma once
// Spans of the players' order by name key, so that a deep page of a broad search (a name
// that begins most names) is found without adding up the race counts of every player before
// it. A span is the players from its first key up to the next span's, with how many races
// they hold; the database's triggers keep that count exact in the transaction of every change
// of a player's race count or name, whoever writes it. The store splits a span that uploads
// grew past two spacings, so adding up within one stays short.
//
// A search for a key reads the spans that begin inside the matching keys: none for a narrow
// search (it is read as it always was). Otherwise the matching players are the part of one
// span before the first of them, whole spans, and the part of the last from its start: the
// two parts are added up from the players' counts, the whole spans taken as counted.
#include <optional>
#include <string>
#include <vector>

#include "server/store/race_store.hpp"

namespace dh::server {

// How many races a span holds when it is placed. The schema change that brought the spans
// placed them with this spacing too (its statement text is fixed).
inline constexpr long kRacesPerNameSpan = 5000;

// Places the spans afresh, every kRacesPerNameSpan races: for a store filled behind the
// triggers' back (the benchmark's seed). The same text in both databases.
inline constexpr const char* kPlaceNameSpans =
    "DELETE FROM name_spans; "
    "INSERT INTO name_spans(first_key, races) "
    "SELECT CASE WHEN span = 0 THEN '' ELSE MIN(name_key) END, SUM(race_count) FROM (SELECT name_key, "
    "race_count, "
    "(SUM(race_count) OVER (ORDER BY name_key ROWS UNBOUNDED PRECEDING) - race_count) / 5000 AS span "
    "FROM users) AS placed GROUP BY span; "
    "INSERT INTO name_spans(first_key, races) SELECT '', 0 WHERE NOT EXISTS (SELECT 1 FROM name_spans WHERE "
    "first_key = '')";

// What the search asks of the database; keys run from `from` up to (not including) `to`.
class NameCounts {
 public:
  struct Span {
    std::string first;
    long races = 0;
  };
  // A player found by counting: their key and how many races come before them from `from`.
  struct Counted {
    std::string key;
    long before = 0;
  };
  virtual ~NameCounts() = default;
  // The spans whose first key lies strictly between `from` and `to`, in order.
  virtual std::optional<std::vector<Span>> spansWithin(const std::string& from, const std::string& to) = 0;
  virtual std::optional<long> racesWithin(const std::string& from, const std::string& to) = 0;
  // The first player from `from` whose races reach past `races` of them (nullopt key: none).
  virtual std::optional<std::optional<Counted>> playerPast(const std::string& from, const std::string& to,
                                                           long races) = 0;
  // `count` races from the `skip`th of the player of key `first` on, up to `to`.
  virtual std::optional<std::vector<RaceSummary>> racesFrom(const std::string& first, const std::string& to,
                                                            long skip, int count) = 0;
};

// The page of the races of names from `key` (up to `to`) from `offset`, or nullopt when the
// search is narrow (no span begins inside it) and the caller reads it as before, or when the
// database failed (`failed` set).
std::optional<RacePage> pageBySpans(NameCounts& counts, const std::string& key, const std::string& to,
                                    long offset, int count, bool& failed);

}  // namespace dh::server

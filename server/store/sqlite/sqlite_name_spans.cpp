/*
 * Pages through the races of names that begin with a key, and keeps the name_spans table that this
 * paging uses. SqliteNameCounts answers the counting questions of pageBySpans with queries on one
 * connection, and sqliteNamePageBySpans joins the two. sqliteSpaceNames maintains the spans: it
 * runs inside the caller's write transaction after a race was stored and cuts a grown span in two.
 * A query that breaks off is reported as a failure, not as a shorter answer.
 */
#include "server/store/sqlite/sqlite_name_spans.hpp"

#include "server/store/race_summary_row.hpp"

namespace dh::server {
namespace {

constexpr const char* kSpansWithin =
    "SELECT first_key, races FROM name_spans WHERE first_key > ?1 AND first_key < ?2 ORDER BY first_key";
// From the index of name_key and race_count alone: no table row.
constexpr const char* kRacesWithin =
    "SELECT COALESCE(SUM(race_count), 0) FROM users WHERE name_key >= ?1 AND name_key < ?2";
// Must order by name_key first, as kSqliteNameCounts does, or a skip counted there would land on
// other races here.
constexpr const char* kNamePage =
    "SELECT r.id, r.track, r.laps, r.timer_cs, r.car, r.car_type, r.car_number, r.start_side, u.name, "
    "r.driven "
    "FROM users u JOIN races r ON r.user_id = u.id WHERE u.name_key >= ?1 AND u.name_key < ?2 "
    "ORDER BY u.name_key, r.track LIMIT ?3 OFFSET ?4";
// A player belongs to the span with the greatest first_key not above their name_key: with spans at
// a and m, the key kim falls in the span at a.
constexpr const char* kSpanOfPlayer =
    "SELECT s.first_key, s.races FROM users u JOIN name_spans s ON s.first_key = "
    "(SELECT MAX(first_key) FROM name_spans WHERE first_key <= u.name_key) WHERE u.id = ?1";
constexpr const char* kShrinkSpan = "UPDATE name_spans SET races = ?2 WHERE first_key = ?1";
constexpr const char* kAddSpan = "INSERT OR IGNORE INTO name_spans(first_key, races) VALUES(?1, ?2)";

class SqliteNameCounts final : public NameCounts {
 public:
  explicit SqliteNameCounts(SqliteConnection& db) : db_(db) {}

  std::optional<std::vector<Span>> spansWithin(const std::string& from, const std::string& to) override {
    auto select = db_.prepare(kSpansWithin);
    select.bind(1, from).bind(2, to);
    std::vector<Span> spans;
    int rc;
    while ((rc = select.step()) == SQLITE_ROW)
      spans.push_back({select.text(0), static_cast<long>(select.integer(1))});
    if (rc != SQLITE_DONE) return std::nullopt;
    return spans;
  }
  std::optional<long> racesWithin(const std::string& from, const std::string& to) override {
    auto select = db_.prepare(kRacesWithin);
    if (select.bind(1, from).bind(2, to).step() != SQLITE_ROW) return std::nullopt;
    return static_cast<long>(select.integer(0));
  }
  // Adds up race counts in key order until the sum passes `races`. With counts 3, 4 and 5 and
  // `races` 7, the third player is returned with 7 before them, since 3 + 4 does not exceed 7. The
  // outer optional is empty when the file failed, the inner one when the range holds too few
  // races.
  std::optional<std::optional<Counted>> playerPast(const std::string& from, const std::string& to,
                                                   long races) override {
    auto counts = db_.prepare(kSqliteNameCounts);
    counts.bind(1, from).bind(2, to);
    long seen = 0;
    int rc;
    while ((rc = counts.step()) == SQLITE_ROW) {
      const auto held = static_cast<long>(counts.integer(0));
      if (seen + held > races) return std::optional<Counted>(Counted{counts.text(1), seen});
      seen += held;
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    return std::optional<Counted>();
  }
  std::optional<std::vector<RaceSummary>> racesFrom(const std::string& first, const std::string& to,
                                                    long skip, int count) override {
    return sqliteRacesOfNamesFrom(db_, first, to, skip, count);
  }

 private:
  SqliteConnection& db_;
};

}  // namespace

std::optional<std::vector<RaceSummary>> sqliteRacesOfNamesFrom(SqliteConnection& db, std::string_view first,
                                                               std::string_view upper, std::int64_t skip,
                                                               int count) {
  auto select = db.prepare(kNamePage);
  select.bind(1, first).bind(2, upper).bind(3, count).bind(4, skip);
  std::vector<RaceSummary> races;
  int rc;
  while ((rc = select.step()) == SQLITE_ROW)
    races.push_back(raceSummaryFromRow([&](int column) { return select.integer(column); },
                                       [&](int column) { return select.text(column); }));
  if (rc != SQLITE_DONE) return std::nullopt;
  return races;
}

std::optional<RacePage> sqliteNamePageBySpans(SqliteConnection& db, std::string_view nameKey, long offset,
                                              int count, bool& failed) {
  SqliteNameCounts counts(db);
  const std::string key(nameKey);
  return pageBySpans(counts, key, key + std::string(kAboveEveryKey), offset, count, failed);
}

bool sqliteSpaceNames(SqliteConnection& db, UserId player) {
  auto span = db.prepare(kSpanOfPlayer);
  const int rc = span.bind(1, player).step();
  // No row means that no span covers the player, so there is nothing to split; other codes are
  // failures.
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE;
  const std::string first = span.text(0);
  const auto races = static_cast<long>(span.integer(1));
  if (races <= 2 * kRacesPerNameSpan) return true;
  SqliteNameCounts counts(db);
  const auto middle = counts.playerPast(first, std::string(kAboveEveryKey), kRacesPerNameSpan);
  if (!middle) return false;
  // A first player who alone holds more than one spacing would leave an empty span before the cut,
  // so the span stays whole.
  if (!*middle || (*middle)->key == first) return true;
  // The two parts must add up to the old count: 201 races cut after 98 leave 98 here and 103 in
  // the new span. The caller's transaction keeps the two writes together.
  if (db.prepare(kShrinkSpan).bind(1, first).bind(2, static_cast<std::int64_t>((*middle)->before)).step() !=
      SQLITE_DONE)
    return false;
  auto add = db.prepare(kAddSpan);
  return add.bind(1, (*middle)->key).bind(2, static_cast<std::int64_t>(races - (*middle)->before)).step() ==
         SQLITE_DONE;
}

}  // namespace dh::server

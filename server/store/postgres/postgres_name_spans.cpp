/*
 * Answers the counting questions of the span search with fixed PostgreSQL statements, and splits
 * spans that have grown too wide. For a page, the connection is wrapped as a NameCounts and
 * pageBySpans does the arithmetic, asking for spans, counts, the first player and the races in
 * turn. Those reads are separate statements and no transaction is opened around them here, so
 * counts may move between them. A split runs in its own transaction: it looks, takes a lock, looks
 * again and then writes both halves.
 */
#include "server/store/postgres/postgres_name_spans.hpp"

#include "server/store/race_summary_row.hpp"

namespace dh::server {
namespace {

// Both bounds are strict: with spans at "m" and "mz", a search from "m" to "n" gets only "mz", and
// the players before and after that start are added up from their own counts.
constexpr const char* kSpansWithin =
    "SELECT first_key, races FROM name_spans WHERE first_key > $1 AND first_key < $2 ORDER BY first_key";
// From the index of name_key and race_count.
constexpr const char* kRacesWithin =
    "SELECT COALESCE(SUM(race_count), 0) FROM users WHERE name_key >= $1 AND name_key < $2";
// The running sum stops being read at the player found.
constexpr const char* kPlayerPast =
    "SELECT name_key, before FROM (SELECT name_key, race_count, "
    "SUM(race_count) OVER (ORDER BY name_key ROWS UNBOUNDED PRECEDING) - race_count AS before "
    "FROM users WHERE name_key >= $1 AND name_key < $2 AND race_count > 0) AS counted "
    "WHERE before + race_count > $3 ORDER BY name_key LIMIT 1";
// For a split, which starts at the span's first key. With players of 3000, 2500 and 6000 races and
// $2 = 5000, the second is found (3000 + 2500 > 5000) with 3000 before it.
constexpr const char* kPlayerPastToTheEnd =
    "SELECT name_key, before FROM (SELECT name_key, race_count, "
    "SUM(race_count) OVER (ORDER BY name_key ROWS UNBOUNDED PRECEDING) - race_count AS before "
    "FROM users WHERE name_key >= $1 AND race_count > 0) AS counted "
    "WHERE before + race_count > $2 ORDER BY name_key LIMIT 1";
// The first key a value of its own, so that the index of name_key starts there.
constexpr const char* kNamesFrom =
    "SELECT r.id, r.track, r.laps, r.timer_cs, r.car, r.car_type, r.car_number, r.start_side, u.name, "
    "r.driven FROM users u JOIN races r ON r.user_id = u.id "
    "WHERE u.name_key >= (SELECT $1::text) AND u.name_key < $2 ORDER BY u.name_key, r.track LIMIT $4 OFFSET "
    "$3";
constexpr const char* kSpanOfPlayer =
    "SELECT s.first_key, s.races FROM users u JOIN name_spans s ON s.first_key = "
    "(SELECT MAX(first_key) FROM name_spans WHERE first_key <= u.name_key) WHERE u.id = $1";
// PostgreSQL frees this lock when the transaction ends, by commit or rollback, so there is no
// unlock statement.
constexpr const char* kSplitAlone = "SELECT pg_advisory_xact_lock(1145569283, 0)";
constexpr const char* kShrinkSpan = "UPDATE name_spans SET races = $2 WHERE first_key = $1";
constexpr const char* kAddSpan =
    "INSERT INTO name_spans(first_key, races) VALUES($1, $2) ON CONFLICT DO NOTHING";

// A failed result has no rows either, so a caller that must tell failure from "no such player"
// checks ok() first.
std::optional<NameCounts::Counted> countedFrom(const PgResult& found) {
  if (found.rows() == 0) return std::nullopt;
  return NameCounts::Counted{found.text(0, 0), static_cast<long>(found.integer(0, 1))};
}

class PostgresNameCounts final : public NameCounts {
 public:
  explicit PostgresNameCounts(PgConnection& db) : db_(db) {}

  std::optional<std::vector<Span>> spansWithin(const std::string& from, const std::string& to) override {
    const auto found = db_.run(kSpansWithin, PgParams().add(from).add(to));
    if (!found.ok()) return std::nullopt;
    std::vector<Span> spans;
    for (int i = 0; i < found.rows(); ++i)
      spans.push_back({found.text(i, 0), static_cast<long>(found.integer(i, 1))});
    return spans;
  }
  std::optional<long> racesWithin(const std::string& from, const std::string& to) override {
    const auto found = db_.run(kRacesWithin, PgParams().add(from).add(to));
    if (!found.ok() || found.rows() != 1) return std::nullopt;
    return static_cast<long>(found.integer(0, 0));
  }
  // The outer nullopt means the database failed, the inner one that the races run out before
  // `races`. For players of 3 and 4 races and `races` = 3, the second is found with `before` = 3,
  // since the first reaches 3 but not past it.
  std::optional<std::optional<Counted>> playerPast(const std::string& from, const std::string& to,
                                                   long races) override {
    const auto found =
        db_.run(kPlayerPast, PgParams().add(from).add(to).add(static_cast<std::int64_t>(races)));
    if (!found.ok()) return std::nullopt;
    return countedFrom(found);
  }
  std::optional<std::vector<RaceSummary>> racesFrom(const std::string& first, const std::string& to,
                                                    long skip, int count) override {
    const auto rows =
        db_.run(kNamesFrom, PgParams().add(first).add(to).add(static_cast<std::int64_t>(skip)).add(count));
    if (!rows.ok()) return std::nullopt;
    std::vector<RaceSummary> races;
    for (int i = 0; i < rows.rows(); ++i)
      races.push_back(raceSummaryFromRow([&](int column) { return rows.integer(i, column); },
                                         [&](int column) { return rows.text(i, column); }));
    return races;
  }

 private:
  // Borrowed: the connection must outlive this object.
  PgConnection& db_;
};

}  // namespace

std::optional<RacePage> postgresNamePageBySpans(PgConnection& db, const std::string& key,
                                                const std::string& upper, long offset, int count,
                                                bool& failed) {
  PostgresNameCounts counts(db);
  return pageBySpans(counts, key, upper, offset, count, failed);
}

void postgresSpaceNames(PgConnection& db, UserId player) {
  // Gives an empty result, whose ok() is false, when the query failed, the player has no span or
  // the span is not wide. A span of 10000 races stays whole; 10001 is wide.
  auto wide = [&] {
    auto span = db.run(kSpanOfPlayer, PgParams().add(player));
    if (span.ok() && span.rows() == 1 && span.integer(0, 1) > 2 * kRacesPerNameSpan) return span;
    return PgResult();
  };
  if (!wide().ok()) return;  // the usual case: no lock taken
  // From here on, a return without commit() rolls back and so also frees the lock.
  PgTransaction transaction(db);
  if (!transaction.open() || !db.run(kSplitAlone).ok()) return;
  const auto span = wide();  // again, now that no writer counts into it
  if (!span.ok()) return;
  const std::string first = span.text(0, 0);
  const auto middle =
      countedFrom(db.run(kPlayerPastToTheEnd, PgParams().add(first).add(std::int64_t{kRacesPerNameSpan})));
  // A span can only be cut between players: when its first player alone holds more than one
  // spacing, there is nowhere to cut.
  if (!middle || middle->key == first) return;
  const auto races = span.integer(0, 1);
  // The halves add up to the old count: 11500 races with 3000 before the middle become 3000 and
  // 8500. Both writes commit together or not at all, since one alone would make the counts wrong.
  if (db.run(kShrinkSpan, PgParams().add(first).add(static_cast<std::int64_t>(middle->before))).ok() &&
      db.run(kAddSpan, PgParams().add(middle->key).add(races - middle->before)).ok())
    transaction.commit();
}

}  // namespace dh::server

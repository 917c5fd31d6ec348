#include "server/store/postgres/postgres_store.hpp"

#include <algorithm>

#include "server/store/postgres/postgres_migrations.hpp"
#include "server/store/postgres/postgres_name_spans.hpp"
#include "server/store/postgres/postgres_schema.hpp"
#include "server/store/postgres/postgres_track_anchors.hpp"
#include "server/store/race_summary_row.hpp"
#include "server/store/wall_clock.hpp"

namespace dh::server {
namespace {

constexpr const char* kSelectUser = "SELECT 1 FROM users WHERE id = $1";
constexpr const char* kInsertUser =
    "INSERT INTO users(id, name, name_key, created_at, name_skeleton, default_name) VALUES($1, $2, $3, $4, "
    "$5, $2)";
constexpr const char* kDefaultName = "SELECT default_name FROM users WHERE id = $1";
constexpr const char* kAccountName = "SELECT name FROM users WHERE id = $1";
constexpr const char* kUserCount = "SELECT COUNT(*) FROM users";
constexpr const char* kSetDefaultName =
    "UPDATE users SET name = $2, name_key = $3, name_skeleton = $4, default_name = $2 WHERE id = $1 AND ($5 "
    "= '' OR name = $5)";
constexpr const char* kUnexpose = "DELETE FROM exposed_names WHERE user_id = $1";
constexpr const char* kSkeletonsToRenew =
    "SELECT u.id, u.name FROM skeletons_to_renew s JOIN users u ON u.id = s.user_id ORDER BY u.id";
constexpr const char* kRenewSkeleton = "UPDATE users SET name_skeleton = $2 WHERE id = $1";
constexpr const char* kSkeletonRenewed = "DELETE FROM skeletons_to_renew WHERE user_id = $1";
constexpr const char* kExposedNames = "SELECT user_id FROM exposed_names ORDER BY user_id";
constexpr const char* kRenameUser =
    "UPDATE users SET name = $2, name_key = $3, name_skeleton = $4 WHERE id = $1";
// Uploads of one player wait for each other here, so "one race per player and track" never
// meets two inserts at once.
constexpr const char* kLockUser = "SELECT 1 FROM users WHERE id = $1 FOR UPDATE";
constexpr const char* kDeleteOwnRace = "DELETE FROM races WHERE user_id = $1 AND track = $2 RETURNING id";
constexpr const char* kInsertRace =
    "INSERT INTO races(user_id, track, laps, timer_cs, car, car_type, car_number, start_side, uploaded_at, "
    "print_key, print, driven) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12) RETURNING id";
constexpr const char* kPrintsNear =
    "SELECT id, user_id, print FROM races WHERE track = $1 AND print_key BETWEEN $2 AND $3 AND user_id <> $4 "
    "AND print IS NOT NULL";
constexpr const char* kInsertRecording =
    "INSERT INTO recordings(race_id, data, inputs, engine) VALUES($1, $2, $3, $4)";
// The lists' statements are planned once for all values (kOnePlanForAllValues): PostgreSQL
// would plan each page anew for its values, which costs more than reading the page. Their
// texts are written so that the one plan is the right one for every value.
// No parallel workers either: starting them costs more than any page, and a plan made for
// them (a sort of the whole track) wins on paper at some table sizes and not in time.
constexpr const char* kOnePlanForAllValues =
    "SET plan_cache_mode = force_generic_plan; SET max_parallel_workers_per_gather = 0";
// The page's ids from the index alone, read from the page's anchor on (track_anchors.hpp: the
// last anchor at or before the offset, the order's start when there is none, so only the races
// since the anchor are skipped), then the rows of just those (one by one: the plan for any
// page size would otherwise join whole tables), each with the track's count (a page past the
// end has no rows, and then the count is not needed). No key lies below the start's.
constexpr const char* kTrackPage =
    "WITH anchor AS (SELECT timer_cs, race_id, races_before FROM track_anchors WHERE track = $1 AND "
    "races_before <= $3 ORDER BY timer_cs DESC, race_id DESC LIMIT 1), "
    "start AS (SELECT COALESCE((SELECT timer_cs::bigint FROM anchor), -9223372036854775807) AS timer, "
    "COALESCE((SELECT race_id FROM anchor), -9223372036854775807) AS race, "
    "COALESCE((SELECT races_before FROM anchor), 0) AS before) "
    "SELECT r.id, r.track, r.laps, r.timer_cs, r.car, r.car_type, r.car_number, r.start_side, u.name, "
    "r.driven, "
    "(SELECT races FROM track_counts WHERE track = $1) "
    "FROM start CROSS JOIN LATERAL (SELECT id FROM races WHERE track = $1 AND (timer_cs, id) >= "
    "(start.timer, start.race) ORDER BY timer_cs, id LIMIT $2 OFFSET $3 - start.before) AS page "
    "CROSS JOIN LATERAL (SELECT * FROM races WHERE races.id = page.id OFFSET 0) AS r "
    "JOIN users u ON u.id = r.user_id ORDER BY r.timer_cs, r.id";
// Keys that begin with $1 are those from $1 up to (not including) $2, the first text after
// every such key (nameKeyBound); no pattern syntax, and the unique index of name_key serves.
// The key itself sorts first (the database orders text by code point), so the exact name
// leads. A page is found without skipping races, in one statement (one trip to the server):
// the running sum of the players' race counts (from the index of name_key and race_count)
// gives the total and names the page's first player with how many of their races come before
// the page; the page is read from that player on (the player's key a value of its own, so the
// index of name_key starts there). Past the last page the one row holds the total alone. That
// is for a narrow search; a broad one counts only the players at its ends (name_spans.hpp).
// A broad search (a span of the search's order begins inside its keys, name_spans.hpp) is read
// by its spans instead: the statement then says so in its last column and reads no player (the
// spans' test is one value for the whole statement, so the scan is left out, not filtered).
constexpr const char* kNamePage =
    "WITH spanned AS (SELECT $3 >= 0 AND EXISTS (SELECT 1 FROM name_spans WHERE first_key > $1 AND "
    "first_key < $2) AS yes), "
    "matching AS (SELECT name_key, race_count, "
    "SUM(race_count) OVER (ORDER BY name_key ROWS UNBOUNDED PRECEDING) - race_count AS before "
    "FROM users WHERE name_key >= $1 AND name_key < $2 AND race_count > 0 AND NOT (SELECT yes FROM "
    "spanned)), "
    "start AS (SELECT name_key, before FROM matching WHERE before + race_count > $3 ORDER BY name_key LIMIT "
    "1) "
    "SELECT page.id, page.track, page.laps, page.timer_cs, page.car, page.car_type, page.car_number, "
    "page.start_side, page.name, page.driven, (SELECT COALESCE(SUM(race_count), 0) FROM matching), "
    "(SELECT yes FROM spanned) "
    "FROM (SELECT 1) AS one LEFT JOIN (SELECT r.id, r.track, r.laps, r.timer_cs, r.car, r.car_type, "
    "r.car_number, r.start_side, u.name, r.driven FROM users u JOIN races r ON r.user_id = u.id "
    "WHERE u.name_key >= (SELECT name_key FROM start) AND u.name_key < $2 "
    "ORDER BY u.name_key, r.track LIMIT $4 OFFSET $3 - (SELECT before FROM start)) AS page ON true";
constexpr const char* kRecording = "SELECT data FROM recordings WHERE race_id = $1";
constexpr const char* kDeleteRace = "DELETE FROM races WHERE id = $1";
constexpr const char* kDeleteUserLaps = "DELETE FROM best_laps WHERE user_id = $1";
constexpr const char* kDeleteUserRaces = "DELETE FROM races WHERE user_id = $1 RETURNING id";
constexpr const char* kDeleteUser = "DELETE FROM users WHERE id = $1";
constexpr const char* kListsChanged = "SELECT nextval('list_changes')";
constexpr const char* kListChanges = "SELECT last_value FROM list_changes";

// The smallest UTF-8 text above every text that begins with `key`: the key with its last
// character raised by one (dropping trailing U+10FFFF, which cannot be raised, and stepping
// over the surrogates). A key of U+10FFFF alone has no such text; then the bound is the key
// followed by more U+10FFFF than a name can hold (a request body holds at most 1 MiB). The
// bound is always a value: a statement with an optional bound would be planned, once
// PostgreSQL settles on one plan for all values, as a scan to the end of the index.
std::string nameKeyBound(std::string_view key) {
  std::u32string chars;
  for (std::size_t i = 0; i < key.size();) {
    const auto byte = static_cast<unsigned char>(key[i]);
    const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? byte : byte & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + k < key.size(); ++k) c = (c << 6) | (key[i + k] & 0x3F);
    chars.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  while (!chars.empty() && chars.back() == 0x10FFFF) chars.pop_back();
  if (chars.empty()) {
    std::string beyond(key);
    for (int i = 0; i <= (1 << 20) / 4; ++i) beyond += "\xF4\x8F\xBF\xBF";
    return beyond;
  }
  chars.back() = chars.back() == 0xD7FF ? 0xE000 : chars.back() + 1;
  std::string bound;
  for (const char32_t c : chars) {
    if (c < 0x80) {
      bound += static_cast<char>(c);
    } else if (c < 0x800) {
      bound += static_cast<char>(0xC0 | (c >> 6));
      bound += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      bound += static_cast<char>(0xE0 | (c >> 12));
      bound += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bound += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bound += static_cast<char>(0xF0 | (c >> 18));
      bound += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      bound += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bound += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return bound;
}

std::string decodeByteaHex(std::string_view text) {
  auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  std::string bytes;
  if (!text.starts_with("\\x")) return bytes;
  for (std::size_t i = 2; i + 1 < text.size(); i += 2)
    bytes += static_cast<char>(nibble(text[i]) << 4 | nibble(text[i + 1]));
  return bytes;
}

// The races of a page query; `totalColumn` is where each row carries the count of all matches.
std::optional<RacePage> readPage(const PgResult& rows, int totalColumn) {
  if (!rows.ok()) return std::nullopt;
  RacePage page;
  if (rows.rows() > 0) page.total = static_cast<long>(rows.integer(0, totalColumn));
  for (int i = 0; i < rows.rows(); ++i) {
    page.races.push_back(raceSummaryFromRow([&](int column) { return rows.integer(i, column); },
                                            [&](int column) { return rows.text(i, column); }));
  }
  return page;
}

// Moves the lists' change mark once the change is committed, so that no instance that sees
// the new mark can still read the lists from before it. A failure leaves the mark to the
// triggers' move (made before the commit), which is all an older writer gives.
void markListsChanged(PgConnection& db) {
  db.run(kListsChanged);
}

}  // namespace

PostgresStore::PostgresStore(std::shared_ptr<PgPool> pool, const std::string& address, int connections,
                             ReplyHead head)
    : recordings_(kRecordingCacheBytes, head),
      pool_(std::move(pool)),
      lists_(std::make_unique<PgPool>(address, connections, kOnePlanForAllValues)) {
  for (const auto* opened : {pool_.get(), lists_.get()}) {
    if (!opened->ok()) {
      error_ = opened->error();
      return;
    }
  }
  Lease db(*pool_);
  if (auto failed = applyPostgresMigrations(*db, kPostgresMigrations); !failed.empty())
    error_ = "PostgreSQL: " + failed;
}

PostgresStore::~PostgresStore() = default;

AddUserResult PostgresStore::addUser(UserId id, std::string_view name, std::string_view nameKey,
                                     std::string_view nameSkeleton) {
  Lease db(*pool_);
  const auto inserted =
      db->run(kInsertUser, PgParams().add(id).add(name).add(nameKey).add(nowSeconds()).add(nameSkeleton));
  if (inserted.ok()) return AddUserResult::Added;
  return inserted.uniqueViolation() ? AddUserResult::Taken : AddUserResult::Failed;
}

std::optional<bool> PostgresStore::userExists(UserId id) {
  Lease db(*pool_);
  const auto found = db->run(kSelectUser, PgParams().add(id));
  if (!found.ok()) return std::nullopt;
  return found.rows() > 0;
}

RenameResult PostgresStore::renameUser(UserId id, std::string_view name, std::string_view nameKey,
                                       std::string_view nameSkeleton) {
  Lease db(*pool_);
  const auto updated = db->run(kRenameUser, PgParams().add(id).add(name).add(nameKey).add(nameSkeleton));
  if (!updated.ok()) return updated.uniqueViolation() ? RenameResult::Taken : RenameResult::Failed;
  if (updated.affected() != 1) return RenameResult::UnknownUser;
  markListsChanged(*db);
  return RenameResult::Accepted;
}

std::optional<AccountName> PostgresStore::accountName(UserId id) {
  Lease db(*pool_);
  const auto found = db->run(kAccountName, PgParams().add(id));
  if (!found.ok()) return std::nullopt;
  if (found.rows() == 0) return AccountName{};
  return AccountName{true, found.text(0, 0)};
}

std::optional<long> PostgresStore::userCount() {
  Lease db(*pool_);
  const auto counted = db->run(kUserCount);
  if (!counted.ok() || counted.rows() != 1) return std::nullopt;
  return static_cast<long>(counted.integer(0, 0));
}

std::optional<DefaultName> PostgresStore::defaultName(UserId id) {
  Lease db(*pool_);
  const auto found = db->run(kDefaultName, PgParams().add(id));
  if (!found.ok()) return std::nullopt;
  if (found.rows() == 0) return DefaultName{};
  return DefaultName{true, found.isNull(0, 0) ? std::string() : found.text(0, 0)};
}

RenameResult PostgresStore::setDefaultName(UserId id, std::string_view name, std::string_view nameKey,
                                           std::string_view nameSkeleton, std::string_view replacing) {
  Lease db(*pool_);
  PgTransaction transaction(*db);
  if (!transaction.open()) return RenameResult::Failed;
  const auto updated =
      db->run(kSetDefaultName, PgParams().add(id).add(name).add(nameKey).add(nameSkeleton).add(replacing));
  if (!updated.ok()) return updated.uniqueViolation() ? RenameResult::Taken : RenameResult::Failed;
  const bool renamed = updated.affected() == 1;
  if (!db->run(kUnexpose, PgParams().add(id)).ok() || !transaction.commit()) return RenameResult::Failed;
  if (renamed) markListsChanged(*db);
  return renamed ? RenameResult::Accepted : RenameResult::UnknownUser;
}

std::optional<std::vector<std::pair<UserId, std::string>>> PostgresStore::skeletonsToRenew() {
  Lease db(*pool_);
  const auto found = db->run(kSkeletonsToRenew);
  if (!found.ok()) return std::nullopt;
  std::vector<std::pair<UserId, std::string>> players;
  for (int row = 0; row < found.rows(); ++row)
    players.emplace_back(found.integer(row, 0), found.text(row, 1));
  return players;
}

std::optional<bool> PostgresStore::renewSkeleton(UserId id, std::string_view nameSkeleton) {
  Lease db(*pool_);
  const auto renewed = db->run(kRenewSkeleton, PgParams().add(id).add(nameSkeleton));
  if (!renewed.ok() && !renewed.uniqueViolation()) return std::nullopt;
  if (!db->run(kSkeletonRenewed, PgParams().add(id)).ok()) return std::nullopt;
  return renewed.ok();
}

std::optional<std::vector<UserId>> PostgresStore::exposedNames() {
  Lease db(*pool_);
  const auto found = db->run(kExposedNames);
  if (!found.ok()) return std::nullopt;
  std::vector<UserId> ids;
  for (int row = 0; row < found.rows(); ++row) ids.push_back(std::stoll(found.text(row, 0)));
  return ids;
}

namespace {

// Uploads whose path keys lie within the tolerance of each other take one of the same two
// transaction-scoped locks: each takes the locks of its key's bucket (buckets as wide as the
// tolerance) and of the next one, in the order of their numbers, so that no two wait on each
// other in a ring. The first number sets these locks apart from the schema's.
constexpr std::int64_t kPathLocks = 0x44480002;
constexpr const char* kLockPaths = "SELECT pg_advisory_xact_lock($1, $2), pg_advisory_xact_lock($1, $3)";

std::int64_t pathLock(int track, std::int64_t bucket) {
  return static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(track) * 1'000'003u + static_cast<std::uint64_t>(bucket)) & 0x7fffffffu);
}

bool lockPath(PgConnection& db, int track, std::int64_t printKey, std::int64_t tolerance) {
  const std::int64_t width = std::max<std::int64_t>(1, tolerance);
  const std::int64_t bucket = printKey >= 0 ? printKey / width : (printKey - width + 1) / width;
  const std::int64_t here = pathLock(track, bucket), next = pathLock(track, bucket + 1);
  const std::int64_t first = std::min(here, next), second = std::max(here, next);
  return db.run(kLockPaths, PgParams().add(kPathLocks).add(first).add(second)).ok();
}

struct Inserted {
  RaceId id = 0;
  std::vector<RaceId> replaced;
};

// The race stored in the open transaction, replacing the player's earlier one on the track.
std::optional<Inserted> insertRace(PgConnection& db, const RaceUpload& race) {
  if (const auto locked = db.run(kLockUser, PgParams().add(race.user)); !locked.ok() || locked.rows() != 1)
    return std::nullopt;
  const auto replaced = db.run(kDeleteOwnRace, PgParams().add(race.user).add(race.track));
  if (!replaced.ok()) return std::nullopt;
  const auto inserted = db.run(kInsertRace, PgParams()
                                                .add(race.user)
                                                .add(race.track)
                                                .add(race.laps)
                                                .add(race.timerHundredths)
                                                .add(race.car)
                                                .add(race.carType)
                                                .add(race.carNumber)
                                                .add(race.startSide)
                                                .add(nowSeconds())
                                                .add(race.printKey)
                                                .addBytes(race.print)
                                                .add(std::int64_t{race.driven}));
  if (!inserted.ok() || inserted.rows() != 1) return std::nullopt;
  Inserted done{inserted.integer(0, 0), {}};
  if (!postgresSpaceAnchors(db, race.track, race.timerHundredths, done.id)) return std::nullopt;
  const auto recorded =
      db.run(kInsertRecording,
             PgParams().add(done.id).addBytes(race.recording).addBytes(race.inputs).add(race.engineVersion));
  if (!recorded.ok()) return std::nullopt;
  for (int i = 0; i < replaced.rows(); ++i) done.replaced.push_back(replaced.integer(i, 0));
  return done;
}

std::optional<std::vector<StoredPrint>> readPrintsNear(PgConnection& db, int track, std::int64_t printKey,
                                                       std::int64_t tolerance, UserId except) {
  const auto found = db.run(
      kPrintsNear, PgParams().add(track).add(printKey - tolerance).add(printKey + tolerance).add(except));
  if (!found.ok()) return std::nullopt;
  // The print is bytes: decoded from PostgreSQL's text form of bytea (\x and hex digits).
  std::vector<StoredPrint> prints;
  for (int i = 0; i < found.rows(); ++i)
    prints.push_back({found.integer(i, 0), found.integer(i, 1), decodeByteaHex(found.text(i, 2))});
  return prints;
}

}  // namespace

std::optional<RaceId> PostgresStore::putRace(const RaceUpload& race) {
  Lease db(*pool_);
  PgTransaction transaction(*db);
  if (!transaction.open()) return std::nullopt;
  const auto inserted = insertRace(*db, race);
  // synchronous_commit (on by default) makes COMMIT return only once the commit is on disk.
  if (!inserted || !transaction.commit()) return std::nullopt;
  markListsChanged(*db);
  postgresSpaceNames(*db, race.user);
  for (const RaceId old : inserted->replaced) recordings_.erase(old);
  return inserted->id;
}

PutRaceResult PostgresStore::putRaceUnlessCopy(const RaceUpload& race, std::int64_t tolerance,
                                               const CopyOf& copyOf) {
  Lease db(*pool_);
  PgTransaction transaction(*db);
  if (!transaction.open() || !lockPath(*db, race.track, race.printKey, tolerance)) return {};
  const auto prints = readPrintsNear(*db, race.track, race.printKey, tolerance, race.user);
  if (!prints) return {};
  if (const auto copied = copyOf(*prints)) return {PutRaceResult::Outcome::Copy, *copied};
  const auto inserted = insertRace(*db, race);
  if (!inserted || !transaction.commit()) return {};
  markListsChanged(*db);
  postgresSpaceNames(*db, race.user);
  for (const RaceId old : inserted->replaced) recordings_.erase(old);
  return {PutRaceResult::Outcome::Stored, inserted->id};
}

std::optional<std::vector<StoredPrint>> PostgresStore::printsNear(int track, std::int64_t printKey,
                                                                  std::int64_t tolerance, UserId except) {
  Lease db(*pool_);
  return readPrintsNear(*db, track, printKey, tolerance, except);
}

std::optional<RacePage> PostgresStore::racesOnTrack(int track, long offset, int count) {
  Lease db(*lists_);
  const auto rows = db->run(kTrackPage, PgParams().add(track).add(count).add(offset));
  return readPage(rows, 10);
}

std::optional<RacePage> PostgresStore::racesOfNames(std::string_view nameKey, long offset, int count) {
  Lease db(*lists_);
  const std::string key(nameKey), upper = nameKeyBound(nameKey);
  const auto rows =
      db->run(kNamePage, PgParams().add(key).add(upper).add(static_cast<std::int64_t>(offset)).add(count));
  if (rows.ok() && rows.rows() > 0 && rows.text(0, 11) == "t") {
    bool failed = false;
    return postgresNamePageBySpans(*db, key, upper, offset, count, failed);  // none: the spans went meanwhile
  }
  if (rows.ok() && rows.rows() == 1 && rows.isNull(0, 0))
    return RacePage{static_cast<long>(rows.integer(0, 10)), {}};
  return readPage(rows, 10);
}

std::optional<RaceStore::Recording> PostgresStore::recording(RaceId id) {
  if (auto cached = recordings_.find(id)) return cached;
  Lease db(*pool_);
  const auto found = db->run(kRecording, PgParams().add(id), /*binaryResult=*/true);
  if (!found.ok()) return std::nullopt;
  if (found.rows() == 0) return Recording{};
  return recordings_.keep(id, found.view(0, 0));
}

std::optional<bool> PostgresStore::removeRace(RaceId id) {
  Lease db(*pool_);
  const auto removed = db->run(kDeleteRace, PgParams().add(id));
  if (!removed.ok()) return std::nullopt;
  recordings_.erase(id);
  if (removed.affected() == 0) return false;
  markListsChanged(*db);
  return true;
}

std::optional<bool> PostgresStore::removeUser(UserId id) {
  Lease db(*pool_);
  PgTransaction transaction(*db);
  if (!transaction.open()) return std::nullopt;
  const auto laps = db->run(kDeleteUserLaps, PgParams().add(id));
  const auto races = laps.ok() ? db->run(kDeleteUserRaces, PgParams().add(id)) : PgResult();
  const auto user = races.ok() ? db->run(kDeleteUser, PgParams().add(id)) : PgResult();
  if (!user.ok() || !transaction.commit()) return std::nullopt;
  markListsChanged(*db);
  for (int i = 0; i < races.rows(); ++i) recordings_.erase(races.integer(i, 0));
  return user.affected() > 0;
}

std::optional<std::string> PostgresStore::changeMark() {
  Lease db(*pool_);
  const auto mark = db->run(kListChanges);
  if (!mark.ok() || mark.rows() != 1) return std::nullopt;
  return mark.text(0, 0);
}

bool PostgresStore::healthy() {
  Lease db(*pool_);
  return db->run("SELECT 1").ok();
}

}  // namespace dh::server

/*
 * Carries out the race store's operations on one SQLite file, each with a connection leased from
 * the pool. Methods that write take a WriterTurn before the Lease, so a writer waiting for its
 * turn holds no connection that a reader could use. Uploads, removeUser and setDefaultName run in
 * a WriteTransaction, where a return before commit() rolls back. A recording is served from the
 * recordings_ cache when it is there, so the methods that delete races erase their entries too.
 * Results keep a failed read apart from a missing row.
 */
#include "server/store/sqlite/sqlite_store.hpp"

#include <vector>

#include "server/store/race_summary_row.hpp"
#include "server/store/sqlite/sqlite_migrations.hpp"
#include "server/store/sqlite/sqlite_name_spans.hpp"
#include "server/store/sqlite/sqlite_schema.hpp"
#include "server/store/sqlite/sqlite_track_anchors.hpp"
#include "server/store/wall_clock.hpp"

namespace dh::server {
namespace {

constexpr const char* kSelectUser = "SELECT 1 FROM users WHERE id = ?1";
// ?2 fills both name and default_name, so the name a player is added with is also the one
// kDefaultName reads.
constexpr const char* kInsertUser =
    "INSERT INTO users(id, name, name_key, created_at, name_skeleton, default_name) VALUES(?1, ?2, ?3, ?4, "
    "?5, ?2)";
constexpr const char* kDefaultName = "SELECT default_name FROM users WHERE id = ?1";
constexpr const char* kAccountName = "SELECT name FROM users WHERE id = ?1";
constexpr const char* kUserCount = "SELECT COUNT(*) FROM users";
// Sets name and default_name together. The condition on ?5 can leave the row untouched, which the
// caller sees as zero changes.
constexpr const char* kSetDefaultName =
    "UPDATE users SET name = ?2, name_key = ?3, name_skeleton = ?4, default_name = ?2 WHERE id = ?1 AND (?5 "
    "= '' OR name = ?5)";
constexpr const char* kUnexpose = "DELETE FROM exposed_names WHERE user_id = ?1";
constexpr const char* kSkeletonsToRenew =
    "SELECT u.id, u.name FROM skeletons_to_renew s JOIN users u ON u.id = s.user_id ORDER BY u.id";
constexpr const char* kRenewSkeleton = "UPDATE users SET name_skeleton = ?2 WHERE id = ?1";
constexpr const char* kSkeletonRenewed = "DELETE FROM skeletons_to_renew WHERE user_id = ?1";
constexpr const char* kExposedNames = "SELECT user_id FROM exposed_names ORDER BY user_id";
// Leaves default_name as it was, unlike kSetDefaultName.
constexpr const char* kRenameUser =
    "UPDATE users SET name = ?2, name_key = ?3, name_skeleton = ?4 WHERE id = ?1";
constexpr const char* kFindRace = "SELECT id FROM races WHERE user_id = ?1 AND track = ?2";
constexpr const char* kDeleteRace = "DELETE FROM races WHERE id = ?1";
constexpr const char* kInsertRace =
    "INSERT INTO races(user_id, track, laps, timer_cs, car, car_type, car_number, start_side, uploaded_at, "
    "print_key, print, driven) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)";
// BETWEEN includes both ends. Races without a print and those of the player ?4 are left out, so an
// upload is not compared with the same player's own races.
constexpr const char* kPrintsNear =
    "SELECT id, user_id, print FROM races WHERE track = ?1 AND print_key BETWEEN ?2 AND ?3 AND user_id <> ?4 "
    "AND print IS NOT NULL";
constexpr const char* kInsertRecording =
    "INSERT INTO recordings(race_id, data, inputs, engine) VALUES(?1, ?2, ?3, ?4)";
constexpr const char* kTrackCount = "SELECT races FROM track_counts WHERE track = ?1";
// The page's ids come from the index alone, read from the page's anchor (?4, ?5) on, so the
// rows skipped by OFFSET are the few since the anchor, an index step each.
constexpr const char* kTrackPage =
    "SELECT r.id, r.track, r.laps, r.timer_cs, r.car, r.car_type, r.car_number, r.start_side, u.name, "
    "r.driven "
    "FROM (SELECT id FROM races WHERE track = ?1 AND (timer_cs, id) >= (?4, ?5) ORDER BY timer_cs, id "
    "LIMIT ?2 OFFSET ?3) AS page "
    "CROSS JOIN races r ON r.id = page.id JOIN users u ON u.id = r.user_id ORDER BY r.timer_cs, r.id";
constexpr const char* kRecording = "SELECT data FROM recordings WHERE race_id = ?1";
constexpr const char* kUserRaces = "SELECT id FROM races WHERE user_id = ?1";
constexpr const char* kDeleteUserLaps = "DELETE FROM best_laps WHERE user_id = ?1";
constexpr const char* kDeleteUserRaces = "DELETE FROM races WHERE user_id = ?1";
constexpr const char* kDeleteUser = "DELETE FROM users WHERE id = ?1";

// Reads columns by position, so a query passed here must select them in the order of kTrackPage.
RaceSummary readSummary(const Statement& row) {
  return raceSummaryFromRow([&](int column) { return row.integer(column); },
                            [&](int column) { return row.text(column); });
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path, int connections, ReplyHead head)
    : path_(path), recordings_(kRecordingCacheBytes, head), pool_(path, connections) {
  // The pool may hold no connection after a failed open, so this returns before leasing one.
  if (!pool_.ok()) {
    error_ = pool_.error();
    return;
  }
  Lease db(*this);
  if (auto failed = applySqliteMigrations(*db, kSqliteMigrations); !failed.empty())
    error_ = path + ": " + failed;
}

SqliteStore::~SqliteStore() = default;

AddUserResult SqliteStore::addUser(UserId id, std::string_view name, std::string_view nameKey,
                                   std::string_view nameSkeleton) {
  WriterTurn turn(*this);
  Lease db(*this);
  auto insert = db->prepare(kInsertUser);
  const int rc =
      insert.bind(1, id).bind(2, name).bind(3, nameKey).bind(4, nowSeconds()).bind(5, nameSkeleton).step();
  if (rc == SQLITE_DONE) return AddUserResult::Added;
  // Whichever constraint refuses the row, the answer is Taken; the caller is not told which value
  // clashed.
  if (rc == SQLITE_CONSTRAINT) return AddUserResult::Taken;
  return AddUserResult::Failed;
}

std::optional<bool> SqliteStore::userExists(UserId id) {
  Lease db(*this);
  auto select = db->prepare(kSelectUser);
  const int rc = select.bind(1, id).step();
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return std::nullopt;
}

RenameResult SqliteStore::renameUser(UserId id, std::string_view name, std::string_view nameKey,
                                     std::string_view nameSkeleton) {
  WriterTurn turn(*this);
  Lease db(*this);
  auto update = db->prepare(kRenameUser);
  const int rc = update.bind(1, id).bind(2, name).bind(3, nameKey).bind(4, nameSkeleton).step();
  if (rc == SQLITE_CONSTRAINT) return RenameResult::Taken;
  if (rc != SQLITE_DONE) return RenameResult::Failed;
  // SQLite counts a matched row as changed even when the new values equal the old, so renaming to
  // the same name is Accepted and zero changes mean an unknown id.
  return db->changes() == 1 ? RenameResult::Accepted : RenameResult::UnknownUser;
}

std::optional<AccountName> SqliteStore::accountName(UserId id) {
  Lease db(*this);
  auto select = db->prepare(kAccountName);
  const int rc = select.bind(1, id).step();
  if (rc == SQLITE_ROW) return AccountName{true, select.text(0)};
  if (rc == SQLITE_DONE) return AccountName{};
  return std::nullopt;
}

std::optional<long> SqliteStore::userCount() {
  Lease db(*this);
  auto select = db->prepare(kUserCount);
  // COUNT gives a row even for an empty table, so no row means a failed read.
  if (select.step() != SQLITE_ROW) return std::nullopt;
  return static_cast<long>(select.integer(0));
}

std::optional<DefaultName> SqliteStore::defaultName(UserId id) {
  Lease db(*this);
  auto select = db->prepare(kDefaultName);
  const int rc = select.bind(1, id).step();
  if (rc == SQLITE_ROW) return DefaultName{true, select.text(0)};
  if (rc == SQLITE_DONE) return DefaultName{};
  return std::nullopt;
}

RenameResult SqliteStore::setDefaultName(UserId id, std::string_view name, std::string_view nameKey,
                                         std::string_view nameSkeleton, std::string_view replacing) {
  WriterTurn turn(*this);
  Lease db(*this);
  WriteTransaction transaction(*db);
  if (!transaction.open()) return RenameResult::Failed;
  auto update = db->prepare(kSetDefaultName);
  const int rc =
      update.bind(1, id).bind(2, name).bind(3, nameKey).bind(4, nameSkeleton).bind(5, replacing).step();
  if (rc == SQLITE_CONSTRAINT) return RenameResult::Taken;
  if (rc != SQLITE_DONE) return RenameResult::Failed;
  // Read before the next statement, whose own count would replace it.
  const bool renamed = db->changes() == 1;
  if (db->prepare(kUnexpose).bind(1, id).step() != SQLITE_DONE || !transaction.commit())
    return RenameResult::Failed;
  // UnknownUser also covers a known player whose row the condition on ?5 left alone; the
  // exposed_names entry is removed in either case.
  return renamed ? RenameResult::Accepted : RenameResult::UnknownUser;
}

std::optional<std::vector<std::pair<UserId, std::string>>> SqliteStore::skeletonsToRenew() {
  Lease db(*this);
  auto select = db->prepare(kSkeletonsToRenew);
  std::vector<std::pair<UserId, std::string>> players;
  int rc;
  while ((rc = select.step()) == SQLITE_ROW) players.emplace_back(select.integer(0), select.text(1));
  // A list cut short by an error is dropped, not returned as if complete.
  if (rc != SQLITE_DONE) return std::nullopt;
  return players;
}

// Stores the new skeleton, then takes the player off the list. A constraint refusal keeps the old
// skeleton and returns false, but the player still leaves the list, so skeletonsToRenew() does not
// offer them again. With the update first, a failure between the two statements leaves the entry
// to be tried again.
std::optional<bool> SqliteStore::renewSkeleton(UserId id, std::string_view nameSkeleton) {
  WriterTurn turn(*this);
  Lease db(*this);
  const int rc = db->prepare(kRenewSkeleton).bind(1, id).bind(2, nameSkeleton).step();
  if (rc != SQLITE_DONE && rc != SQLITE_CONSTRAINT) return std::nullopt;
  if (db->prepare(kSkeletonRenewed).bind(1, id).step() != SQLITE_DONE) return std::nullopt;
  return rc == SQLITE_DONE;
}

std::optional<std::vector<UserId>> SqliteStore::exposedNames() {
  Lease db(*this);
  auto select = db->prepare(kExposedNames);
  std::vector<UserId> ids;
  int rc;
  while ((rc = select.step()) == SQLITE_ROW) ids.push_back(select.integer(0));
  if (rc != SQLITE_DONE) return std::nullopt;
  return ids;
}

namespace {

// The race stored in the open write transaction, replacing the player's earlier one on the
// track: its id and the id it replaced.
struct Inserted {
  RaceId id = 0;
  std::optional<RaceId> replaced;
};

// Runs in the caller's open transaction and writes in a fixed order: remove the earlier race,
// insert the new one, adjust anchors and spans, store the recording. A nullopt can leave part of
// this done, so the caller must then roll back.
std::optional<Inserted> insertRace(SqliteConnection& db, const RaceUpload& race) {
  Inserted done;
  {
    auto find = db.prepare(kFindRace);
    const int rc = find.bind(1, race.user).bind(2, race.track).step();
    if (rc == SQLITE_ROW)
      done.replaced = find.integer(0);
    else if (rc != SQLITE_DONE)
      return std::nullopt;
  }
  if (done.replaced && db.prepare(kDeleteRace).bind(1, *done.replaced).step() != SQLITE_DONE)
    return std::nullopt;
  {
    auto insert = db.prepare(kInsertRace);
    insert.bind(1, race.user)
        .bind(2, race.track)
        .bind(3, race.laps)
        .bind(4, race.timerHundredths)
        .bind(5, race.car);
    insert.bind(6, race.carType).bind(7, race.carNumber).bind(8, race.startSide).bind(9, nowSeconds());
    insert.bind(10, race.printKey).bindBlob(11, race.print).bind(12, race.driven ? 1 : 0);
    if (insert.step() != SQLITE_DONE) return std::nullopt;
  }
  // Taken right after the race's insert, because later inserts on this connection can change the
  // last id.
  done.id = db.lastInsertId();
  if (!sqliteSpaceAnchors(db, race.track, race.timerHundredths, done.id) || !sqliteSpaceNames(db, race.user))
    return std::nullopt;
  {
    auto insert = db.prepare(kInsertRecording);
    insert.bind(1, done.id).bindBlob(2, race.recording).bindBlob(3, race.inputs).bind(4, race.engineVersion);
    if (insert.step() != SQLITE_DONE) return std::nullopt;
  }
  return done;
}

// Takes a connection and not a lease, so that putRaceUnlessCopy can read inside its own
// transaction. A key of 1000 with a tolerance of 20 reads the keys 980 to 1020.
std::optional<std::vector<StoredPrint>> readPrintsNear(SqliteConnection& db, int track, std::int64_t printKey,
                                                       std::int64_t tolerance, UserId except) {
  auto select = db.prepare(kPrintsNear);
  select.bind(1, track).bind(2, printKey - tolerance).bind(3, printKey + tolerance).bind(4, except);
  std::vector<StoredPrint> prints;
  int rc;
  while ((rc = select.step()) == SQLITE_ROW)
    prints.push_back({select.integer(0), select.integer(1), select.blob(2)});
  if (rc != SQLITE_DONE) return std::nullopt;
  return prints;
}

}  // namespace

std::optional<RaceId> SqliteStore::putRace(const RaceUpload& race) {
  WriterTurn turn(*this);
  Lease db(*this);
  WriteTransaction transaction(*db);
  if (!transaction.open()) return std::nullopt;
  const auto inserted = insertRace(*db, race);
  if (!inserted || !transaction.commit()) return std::nullopt;
  // Only after the commit: had it failed, the earlier race would still be stored and its cached
  // recording still right.
  if (inserted->replaced) recordings_.erase(*inserted->replaced);
  return inserted->id;
}

// The writers of this process take turns, and the write transaction (BEGIN IMMEDIATE) holds
// the file's write lock from the check to the commit, so uploads through other processes on
// the same file wait as well: one upload at a time is checked and stored.
PutRaceResult SqliteStore::putRaceUnlessCopy(const RaceUpload& race, std::int64_t tolerance,
                                             const CopyOf& copyOf) {
  WriterTurn turn(*this);
  Lease db(*this);
  WriteTransaction transaction(*db);
  if (!transaction.open()) return {};
  const auto prints = readPrintsNear(*db, race.track, race.printKey, tolerance, race.user);
  if (!prints) return {};
  // copyOf runs while the write lock is held, so other writers wait for as long as it takes.
  // Nothing has been written yet, and on a copy the transaction's destructor ends it with a
  // rollback.
  if (const auto copied = copyOf(*prints)) return {PutRaceResult::Outcome::Copy, *copied};
  const auto inserted = insertRace(*db, race);
  if (!inserted || !transaction.commit()) return {};
  if (inserted->replaced) recordings_.erase(*inserted->replaced);
  return {PutRaceResult::Outcome::Stored, inserted->id};
}

std::optional<std::vector<StoredPrint>> SqliteStore::printsNear(int track, std::int64_t printKey,
                                                                std::int64_t tolerance, UserId except) {
  Lease db(*this);
  return readPrintsNear(*db, track, printKey, tolerance, except);
}

std::optional<RacePage> SqliteStore::racesOnTrack(int track, long offset, int count) {
  Lease db(*this);
  RacePage page;
  {
    auto total = db->prepare(kTrackCount);
    const int rc = total.bind(1, track).step();
    // A track with no row in track_counts is not a failure: the total keeps its initial value.
    if (rc == SQLITE_ROW)
      page.total = static_cast<long>(total.integer(0));
    else if (rc != SQLITE_DONE)
      return std::nullopt;
  }
  // The anchor is a place in the track's order with `before` races ahead of it. For offset 1030
  // and an anchor at 1000, the query starts at the anchor's timer and id and skips 30.
  const auto anchor = sqliteAnchorBefore(*db, track, offset);
  if (!anchor) return std::nullopt;
  auto select = db->prepare(kTrackPage);
  select.bind(1, track).bind(2, count).bind(3, static_cast<std::int64_t>(offset - anchor->before));
  select.bind(4, anchor->timer).bind(5, anchor->race);
  int rc;
  while ((rc = select.step()) == SQLITE_ROW) page.races.push_back(readSummary(select));
  if (rc != SQLITE_DONE) return std::nullopt;
  return page;
}

// Names beginning with the key are the keys from the key itself up to (not including) the key
// followed by the byte 0xFF, which never occurs in UTF-8 text; this keeps the search on the
// index of name_key without any pattern syntax. The key itself sorts first, so the exact name
// leads. A page is found without skipping races: one pass over the matching players' race
// counts (the index of name_key and race_count alone, no table row, no join) gives the total and
// names the page's first player with how many of their races come before the page; the page is
// then read from that player on. Page 1 and the last page cost the same. That is for a narrow
// search; a broad one counts only the players at its ends (sqlite_name_spans.hpp).
std::optional<RacePage> SqliteStore::racesOfNames(std::string_view nameKey, long offset, int count) {
  const std::string upper = std::string(nameKey) + std::string(kAboveEveryKey);
  Lease db(*this);
  bool failed = false;
  // An empty result has two meanings: `failed` tells a broken read from a narrow search, which
  // goes on to the full count below.
  if (auto spanned = sqliteNamePageBySpans(*db, nameKey, offset, count, failed)) return spanned;
  if (failed) return std::nullopt;
  RacePage page;
  std::optional<std::string> first;
  std::int64_t before = 0;
  {
    auto counts = db->prepare(kSqliteNameCounts);
    counts.bind(1, nameKey).bind(2, upper);
    std::int64_t seen = 0;
    int rc;
    while ((rc = counts.step()) == SQLITE_ROW) {
      const std::int64_t races = counts.integer(0);
      // With counts 3, 4 and 5 and offset 8, the first two reach 7 and the third passes 8: the
      // page starts among that player's races, with `before` 7 and 1 left to skip. The loop still
      // runs on, because the total needs the remaining counts.
      if (!first && seen + races > offset) {
        first = counts.text(1);  // the only key text read
        before = seen;
      }
      seen += races;
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    page.total = static_cast<long>(seen);
  }
  // No match, or an offset at or past the end: the page has its total and no races.
  if (!first) return page;
  auto races = sqliteRacesOfNamesFrom(*db, *first, upper, offset - before, count);
  if (!races) return std::nullopt;
  page.races = std::move(*races);
  return page;
}

std::optional<RaceStore::Recording> SqliteStore::recording(RaceId id) {
  // A hit is answered without leasing a connection.
  if (auto cached = recordings_.find(id)) return cached;
  Lease db(*this);
  auto select = db->prepare(kRecording);
  const int rc = select.bind(1, id).step();
  // An unknown race gives an empty Recording, which is not put in the cache.
  if (rc == SQLITE_DONE) return Recording{};
  if (rc != SQLITE_ROW) return std::nullopt;
  return recordings_.keep(id, select.blobView(0));
}

std::optional<bool> SqliteStore::removeRace(RaceId id) {
  WriterTurn turn(*this);
  Lease db(*this);
  auto remove = db->prepare(kDeleteRace);
  if (remove.bind(1, id).step() != SQLITE_DONE) return std::nullopt;
  recordings_.erase(id);
  // changes() still speaks of the delete, since clearing the cache runs no statement on this
  // connection; false means no race had the id.
  return db->changes() > 0;
}

std::optional<bool> SqliteStore::removeUser(UserId id) {
  WriterTurn turn(*this);
  Lease db(*this);
  WriteTransaction transaction(*db);
  if (!transaction.open()) return std::nullopt;
  // The ids are collected before the delete, which would leave nothing to list, and are used after
  // the commit to clear the cache.
  std::vector<RaceId> races;
  {
    auto select = db->prepare(kUserRaces);
    select.bind(1, id);
    int rc;
    while ((rc = select.step()) == SQLITE_ROW) races.push_back(select.integer(0));
    if (rc != SQLITE_DONE) return std::nullopt;
  }
  // The player's best laps go with the player.
  if (db->prepare(kDeleteUserLaps).bind(1, id).step() != SQLITE_DONE) return std::nullopt;
  if (db->prepare(kDeleteUserRaces).bind(1, id).step() != SQLITE_DONE) return std::nullopt;
  bool removed = false;
  {
    // The laps and races carry the player's id in user_id, so the users row is deleted last.
    auto remove = db->prepare(kDeleteUser);
    if (remove.bind(1, id).step() != SQLITE_DONE) return std::nullopt;
    // False when no player had the id; the commit still goes ahead.
    removed = db->changes() > 0;
  }
  if (!transaction.commit()) return std::nullopt;
  // As in putRace, the cache is cleared only once the deletes are final.
  for (const RaceId race : races) recordings_.erase(race);
  return removed;
}

// Uses its own connection and lock instead of a lease, so it does not wait for the pool. The mutex
// is needed because callers share that one connection, which the first call opens.
std::optional<std::string> SqliteStore::changeMark() {
  std::lock_guard lock(markReading_);
  if (!markReader_) markReader_ = std::make_unique<SqliteConnection>(path_);
  auto version = markReader_->prepare("SELECT mark FROM list_changes");
  if (version.step() != SQLITE_ROW) {
    markReader_.reset();
    return std::nullopt;
  }
  return std::to_string(version.integer(0));
}

bool SqliteStore::healthy() {
  Lease db(*this);
  // Reads a real table and so tests more than the connection. COUNT gives a row even when the
  // table is empty, so a store without races is healthy.
  auto select = db->prepare("SELECT COUNT(*) FROM track_counts");
  return select.step() == SQLITE_ROW;
}

}  // namespace dh::server

#pragma once
// The embedded store: one SQLite file in WAL mode, a small pool of connections so that the
// worker threads read at the same time, and one writer at a time (SQLite's own lock).
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/race_store.hpp"
#include "server/store/recording_cache.hpp"
#include "server/store/sqlite_db.hpp"

namespace dh::server {

class SqliteStore final : public RaceStore {
 public:
  // Opens or creates the file and its tables. Check ok() before use.
  SqliteStore(const std::string& path, int connections);
  ~SqliteStore() override;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  AddUserResult addUser(UserId id, std::string_view name, std::string_view nameKey,
                        std::string_view nameSkeleton) override;
  std::optional<bool> userExists(UserId id) override;
  RenameResult renameUser(UserId id, std::string_view name, std::string_view nameKey,
                          std::string_view nameSkeleton) override;
  std::optional<RaceId> putRace(const RaceUpload& race) override;
  std::optional<std::vector<StoredPrint>> printsNear(int track, std::int64_t printKey, std::int64_t tolerance,
                                                     UserId except) override;
  std::optional<RacePage> racesOnTrack(int track, long offset, int count) override;
  std::optional<RacePage> racesOfNames(std::string_view nameKey, long offset, int count) override;
  std::optional<Recording> recording(RaceId id) override;
  bool healthy() override;

  // The schema, for tools that fill a database in bulk (the benchmark's seeder).
  static const char* schema();

 private:
  // Brings a file made by an older service up to the present tables.
  static bool addMissingColumns(SqliteConnection& db);

  // A connection borrowed from the pool for one operation.
  class Lease {
   public:
    Lease(SqliteStore& store);
    ~Lease();
    SqliteConnection& operator*() { return *connection_; }
    SqliteConnection* operator->() { return connection_.get(); }

   private:
    SqliteStore& store_;
    std::unique_ptr<SqliteConnection> connection_;
  };

  std::string error_;
  RecordingCache recordings_{64 * 1024 * 1024};
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<SqliteConnection>> idle_;
};

}  // namespace dh::server

#pragma once
// The embedded store: one SQLite file in WAL mode, a small pool of connections so that the
// worker threads read at the same time, and one writer at a time (SQLite's own lock).
#include <memory>
#include <mutex>
#include <string>

#include "server/store/race_store.hpp"
#include "server/store/recording_cache.hpp"
#include "server/store/sqlite/sqlite_pool.hpp"

namespace dh::server {

class SqliteStore final : public RaceStore {
 public:
  // Opens or creates the file and its tables. Check ok() before use. With `head`, the
  // recordings it hands out are ready to send (race_store.hpp).
  SqliteStore(const std::string& path, int connections, ReplyHead head = nullptr);
  ~SqliteStore() override;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  AddUserResult addUser(UserId id, std::string_view name, std::string_view nameKey,
                        std::string_view nameSkeleton) override;
  std::optional<bool> userExists(UserId id) override;
  RenameResult renameUser(UserId id, std::string_view name, std::string_view nameKey,
                          std::string_view nameSkeleton) override;
  std::optional<AccountName> accountName(UserId id) override;
  std::optional<long> userCount() override;
  std::optional<DefaultName> defaultName(UserId id) override;
  RenameResult setDefaultName(UserId id, std::string_view name, std::string_view nameKey,
                              std::string_view nameSkeleton, std::string_view replacing) override;
  std::optional<std::vector<std::pair<UserId, std::string>>> skeletonsToRenew() override;
  std::optional<bool> renewSkeleton(UserId id, std::string_view nameSkeleton) override;
  std::optional<std::vector<UserId>> exposedNames() override;
  std::optional<RaceId> putRace(const RaceUpload& race) override;
  PutRaceResult putRaceUnlessCopy(const RaceUpload& race, std::int64_t tolerance,
                                  const CopyOf& copyOf) override;
  std::optional<std::vector<StoredPrint>> printsNear(int track, std::int64_t printKey, std::int64_t tolerance,
                                                     UserId except) override;
  std::optional<RacePage> racesOnTrack(int track, long offset, int count) override;
  std::optional<RacePage> racesOfNames(std::string_view nameKey, long offset, int count) override;
  std::optional<Recording> recording(RaceId id) override;
  std::optional<bool> removeRace(RaceId id) override;
  std::optional<bool> removeUser(UserId id) override;
  bool healthy() override;

  // The lists' change mark (moved in the same transaction as every change the race lists
  // show, by any process), read on a connection of its own. Nullopt when it cannot be read.
  std::optional<std::string> changeMark();

 private:
  // A connection borrowed from the pool for one operation.
  class Lease : public SqlitePool::Lease {
   public:
    explicit Lease(SqliteStore& store) : SqlitePool::Lease(store.pool_) {}
  };

  // SQLite lets one connection write at a time, and one that finds the file locked sleeps in
  // growing steps (up to 100 ms) before it tries again; the writers of this process queue
  // here instead, so each commit follows the one before at once.
  class WriterTurn {
   public:
    explicit WriterTurn(SqliteStore& store) : lock_(store.writer_) {}

   private:
    std::lock_guard<std::mutex> lock_;
  };

  std::string path_;
  std::string error_;
  RecordingCache recordings_;
  std::mutex writer_;
  SqlitePool pool_;
  std::mutex markReading_;
  std::unique_ptr<SqliteConnection> markReader_;  // opened when first asked
};

}  // namespace dh::server

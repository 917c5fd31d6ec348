#pragma once
// The store on a PostgreSQL server, for running several service instances on one database:
// a pool of connections (one per worker), statements prepared once per connection, the same
// tables, rules and transactions as the SQLite store. Only the store factory knows this class.
#include <memory>
#include <string>

#include "server/store/postgres/pg_pool.hpp"
#include "server/store/race_store.hpp"
#include "server/store/recording_cache.hpp"

namespace dh::server {

class PostgresStore final : public RaceStore {
 public:
  // On the connections of `pool`, and for the lists up to `connections` more of its own to
  // `address`; brings the schema up to date. With `head`, the recordings it hands out are
  // ready to send (race_store.hpp). Check ok() before use.
  PostgresStore(std::shared_ptr<PgPool> pool, const std::string& address, int connections,
                ReplyHead head = nullptr);
  ~PostgresStore() override;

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

  // The lists' change mark: a number every instance moves once a change the race lists show
  // (a race stored or removed, a name changed) is committed. Nullopt when it cannot be read.
  std::optional<std::string> changeMark();

 private:
  using Lease = PgPool::Lease;

  std::string error_;
  RecordingCache recordings_;
  std::shared_ptr<PgPool> pool_;
  std::unique_ptr<PgPool> lists_;  // the lists' and searches' connections, one plan for all values
};

}  // namespace dh::server

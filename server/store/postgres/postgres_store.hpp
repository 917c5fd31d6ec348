#pragma once
// The store on a PostgreSQL server, for running several service instances on one database:
// a pool of connections (one per worker), statements prepared once per connection, the same
// tables, rules and transactions as the SQLite store. Only the store factory knows this class.
#include <memory>
#include <string>

#include "server/store/connection_pool.hpp"
#include "server/store/postgres/pg_connection.hpp"
#include "server/store/race_store.hpp"
#include "server/store/recording_cache.hpp"

namespace dh::server {

class PostgresStore final : public RaceStore {
 public:
  // Connects and brings the schema up to date. Check ok() before use.
  PostgresStore(const std::string& address, int connections);
  ~PostgresStore() override;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  AddUserResult addUser(UserId id, std::string_view name, std::string_view nameKey) override;
  std::optional<bool> userExists(UserId id) override;
  RenameResult renameUser(UserId id, std::string_view name, std::string_view nameKey) override;
  std::optional<RaceId> putRace(const RaceUpload& race) override;
  std::optional<RacePage> racesOnTrack(int track, long offset, int count) override;
  std::optional<RacePage> racesOfNames(std::string_view nameKey, long offset, int count) override;
  std::optional<Recording> recording(RaceId id) override;
  std::optional<bool> removeRace(RaceId id) override;
  std::optional<bool> removeUser(UserId id) override;
  bool healthy() override;

 private:
  // A connection borrowed for one operation; given back usable (reconnected after the server
  // went away) whenever that is possible.
  class Lease : public ConnectionPool<PgConnection>::Lease {
   public:
    explicit Lease(PostgresStore& store) : ConnectionPool<PgConnection>::Lease(store.pool_) {}
    ~Lease() { (*this)->recover(); }
  };

  std::string error_;
  RecordingCache recordings_{64 * 1024 * 1024};
  ConnectionPool<PgConnection> pool_;
};

}  // namespace dh::server

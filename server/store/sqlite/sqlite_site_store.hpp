/*
 * Opens its pool without a schema, so it neither creates nor migrates tables; ok() must hold
 * before race() or raceOf() borrows a connection.
 */
#pragma once
// The site's reads from the service's SQLite file.
#include "server/site/site_store.hpp"
#include "server/store/sqlite/sqlite_pool.hpp"

namespace dh::server {

class SqliteSiteStore final : public SiteStore {
 public:
  SqliteSiteStore(const std::string& path, int connections) : pool_(path, connections) {}
  bool ok() const { return pool_.ok(); }
  const std::string& error() const { return pool_.error(); }

  std::optional<std::optional<RaceSummary>> race(RaceId id) override;
  std::optional<std::optional<RaceId>> raceOf(std::string_view nameKey, int track) override;

 private:
  SqlitePool pool_;
};

}  // namespace dh::server

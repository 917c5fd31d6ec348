#pragma once
// The web site's reads on the PostgreSQL database, on the race store's connections. Only the
// store factory knows this class.
#include <memory>

#include "server/site/site_store.hpp"
#include "server/store/postgres/pg_pool.hpp"

namespace dh::server {

class PostgresSiteStore final : public SiteStore {
 public:
  explicit PostgresSiteStore(std::shared_ptr<PgPool> pool) : pool_(std::move(pool)) {}

  std::optional<std::optional<RaceSummary>> race(RaceId id) override;
  std::optional<std::optional<RaceId>> raceOf(std::string_view nameKey, int track) override;

 private:
  std::shared_ptr<PgPool> pool_;
};

}  // namespace dh::server

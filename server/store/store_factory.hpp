#pragma once
// Opens the stores a --db value names: a postgresql:// (or postgres://) address is a
// PostgreSQL database, anything else an SQLite file. The rest of the service sees only the
// store interfaces.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/leaderboards/leaderboard_store.hpp"
#include "server/site/site_store.hpp"
#include "server/store/race_store.hpp"

namespace dh::server {

struct Stores {
  std::unique_ptr<RaceStore> races;
  std::unique_ptr<LeaderboardStore> boards;
  std::unique_ptr<SiteStore> site;
};

bool isPostgresAddress(std::string_view database);

// The stores with the schema up to date, or nullopt with `error` set. `connections` is the
// number of operations that may run at once.
// With `head`, the recordings are handed out ready to send (race_store.hpp).
std::optional<Stores> openStores(const std::string& database, int connections, std::string& error,
                                 ReplyHead head = nullptr);

// The database for a log line: a PostgreSQL address without its password.
std::string describeDatabase(const std::string& database);

}  // namespace dh::server

#pragma once
// The race service inside the test's own process: the real RaceService with the leaderboards
// and the web site beside it, put together as durnholt-server puts them, over the real stores
// on a database of the test's own (a fresh SQLite file, or PostgreSQL: test_database.hpp).
// Requests go straight to the protocol, without HTTP, so that a test of the protocol's rules
// starts no server; the HTTP layer has its tests against the real binary.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/leaderboards/leaderboard_routes.hpp"
#include "server/service/race_service.hpp"
#include "server/site/site_routes.hpp"
#include "server/store/store_factory.hpp"
#include "server/verify/engine_drive.hpp"
#include "server/verify/track_path_check.hpp"
#include "tests/server/support/http_client.hpp"
#include "tests/server/support/test_database.hpp"

namespace dh::test {

class InProcessService {
 public:
  // A fresh temporary folder and a fresh database. Call start().
  InProcessService();
  ~InProcessService();
  InProcessService(const InProcessService&) = delete;
  InProcessService& operator=(const InProcessService&) = delete;

  // Opens the stores (creating the schema) and puts the service together; false when the
  // database could not be opened, with log() saying why.
  bool start();
  // Before start(): uploads of older games (without their race's controls) are checked by
  // their path, as `--older-games path-check` has it.
  void keepPathCheckForOlderGames() { pathCheckOlderGames_ = true; }
  const TestDatabase* ownDatabase() const { return database_.get(); }
  // Why start() failed, when it did.
  std::string log() const { return error_; }

  // One request, as the HTTP layer hands it to the service.
  server::ServiceReply handle(const server::ServiceRequest& request) const;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<TestDatabase> database_;
  std::optional<server::Stores> stores_;
  server::TrackPathCheck pathCheck_;
  server::EngineRaceDriver driver_;
  bool pathCheckOlderGames_ = false;
  server::RandomIdentities identities_;
  std::unique_ptr<server::RaceService> service_;
  std::unique_ptr<server::LeaderboardRoutes> leaderboards_;
  std::unique_ptr<server::SiteRoutes> site_;
  std::string error_;
};

// The calls of HttpClient, answered by an in-process service: the reply's status, body and
// headers as the HTTP layer would send them.
class InProcessClient {
 public:
  using Headers = HttpClient::Headers;
  explicit InProcessClient(const InProcessService& service) : service_(service) {}

  HttpReply post(std::string_view path, const format::Form& fields) const;
  // A request as the protocol declares it, as HttpClient::send sends it.
  HttpReply send(const protocol::Request& request, const format::Form& fields) const;
  HttpReply postRaw(std::string_view path, std::string body) const;
  HttpReply get(std::string_view target, const Headers& headers = {}) const;

 private:
  HttpReply exchange(std::string_view method, std::string_view target, std::string_view body,
                     const Headers& headers) const;
  const InProcessService& service_;
};

}  // namespace dh::test

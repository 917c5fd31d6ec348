/*
 * Runs the race service inside the test's own process and answers requests by direct calls. The
 * constructor makes the folder and the database, start() opens the stores on it and attaches the
 * leaderboard and site routes to the service, and handle() needs a start() that returned true,
 * since service_ is empty until then. InProcessClient packs each call into a ServiceRequest in
 * exchange() and unpacks the ServiceReply into the HttpReply the tests read.
 */
#include "tests/server/support/in_process_service.hpp"

#include <stdlib.h>

#include <boost/beast/core/string.hpp>

#include "server/service/default_names.hpp"
#include "server/service/name_upgrades.hpp"

namespace dh::test {

namespace {

// The binary serves the site's pictures from the assets beside it; so does the service here.
std::filesystem::path assetsBesideTheServer() {
  return std::filesystem::path(DURNHOLT_SERVER_BINARY).parent_path() / "assets";
}

}  // namespace

InProcessService::InProcessService() {
  std::string pattern = (std::filesystem::temp_directory_path() / "durnholt-service-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so it needs a mutable string. When it
  // fails, database_ stays empty and start() reports the missing folder.
  if (!mkdtemp(pattern.data())) return;
  folder_ = pattern;
  database_ = std::make_unique<TestDatabase>(folder_);
}

InProcessService::~InProcessService() {
  // The service and its stores go before the database, and the database before its folder.
  site_.reset();
  leaderboards_.reset();
  service_.reset();
  stores_.reset();
  database_.reset();
  // With an error_code a failed removal is not thrown out of the destructor.
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

bool InProcessService::start() {
  if (!database_ || !database_->ok()) {
    error_ = database_ ? database_->error() : "no temporary folder";
    return false;
  }
  stores_ = server::openStores(database_->address(), 4, error_);
  if (!stores_) return false;
  // Both steps finish before the service exists, so no request is answered from a store they have
  // not been through. If the first fails, the second is not run.
  if (!server::retireExposedNames(*stores_->races) || !server::renewSkeletons(*stores_->races)) {
    error_ = "the store failed to retire the exposed names";
    return false;
  }
  service_ = std::make_unique<server::RaceService>(
      *stores_->races, server::UploadChecks{driver_, pathCheck_, pathCheckOlderGames_}, identities_);
  leaderboards_ = std::make_unique<server::LeaderboardRoutes>(*stores_->boards, *stores_->races, driver_);
  service_->attach(*leaderboards_);
  site_ = std::make_unique<server::SiteRoutes>(
      server::site::SiteStores{*stores_->races, *stores_->boards, *stores_->site}, assetsBesideTheServer());
  service_->attach(*site_);
  return true;
}

server::ServiceReply InProcessService::handle(const server::ServiceRequest& request) const {
  return service_->handle(request);
}

HttpReply InProcessClient::exchange(std::string_view method, std::string_view target, std::string_view body,
                                    const Headers& headers) const {
  // This is the one request header handed on to the service; others are dropped. The name matches
  // in any case, and the last of several wins.
  std::string_view ifNoneMatch;
  for (const auto& [name, value] : headers)
    if (boost::beast::iequals(name, "If-None-Match")) ifNoneMatch = value;
  auto answer = service_.handle({method, target, body, ifNoneMatch});
  // A shared body is copied from offset sharedHead on, leaving the original whole: of 1000 bytes
  // with a sharedHead of 120, the test sees the last 880. A body of the reply's own is moved out
  // instead.
  HttpReply reply{answer.status,
                  answer.sharedBody ? answer.sharedBody->substr(answer.sharedHead) : std::move(answer.body),
                  {}};
  reply.headers.emplace_back("Content-Type", std::move(answer.contentType));
  for (auto& header : answer.headers) reply.headers.push_back(std::move(header));
  return reply;
}

HttpReply InProcessClient::post(std::string_view path, const format::Form& fields) const {
  return exchange("POST", path, format::formEncode(fields), {});
}

HttpReply InProcessClient::send(const protocol::Request& request, const format::Form& fields) const {
  if (request.method == protocol::Method::Post) return post(request.path, fields);
  // The form becomes the query, and an empty form adds no question mark, so the target is then the
  // bare path.
  return get(std::string(request.path) + (fields.empty() ? "" : "?" + format::formEncode(fields)));
}

HttpReply InProcessClient::postRaw(std::string_view path, std::string body) const {
  return exchange("POST", path, body, {});
}

HttpReply InProcessClient::get(std::string_view target, const Headers& headers) const {
  return exchange("GET", target, {}, headers);
}

}  // namespace dh::test

#pragma once
// The protocol of the online race service, apart from HTTP: a request (method, target, body)
// in, a plain-text reply out. The HTTP layer only carries these.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/limits/rate_limits.hpp"
#include "server/service/upload_check.hpp"
#include "server/store/race_store.hpp"

namespace dh::server {

struct ServiceRequest {
  std::string_view method;  // "GET", "POST", ...
  std::string_view target;  // path and query, as sent
  std::string_view body;
  std::string_view ifNoneMatch;  // the If-None-Match header, for the pages' validators
};

struct ServiceReply {
  int status = 200;
  std::string body;
  // Instead of `body` when set: a body shared with the store's cache (a downloaded recording).
  std::shared_ptr<const std::string> sharedBody;
  // When above 0, `sharedBody` begins with this many bytes of the whole head of the reply (the
  // store keeps recordings ready to send), and the body is what follows: the HTTP side sends
  // the block as it is where that head fits the request, and the body alone elsewhere.
  std::size_t sharedHead = 0;
  // For the request's log line: why a request was refused (never the recording, never an identity).
  std::string note;
  // The request named an identity the service never handed out (it counts against the
  // service-wide budget of guesses).
  bool unknownIdentity = false;
  // Pages and their files say what they are and how they may be cached.
  std::string contentType = "text/plain; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers;
};

// Where the HTTP layer runs a request: at once on its connection's thread (quick reads), on
// the writers' pool (work that waits for the disk), or on the readers' pool (pages and boards
// that take more than microseconds, so they never hold up the connections).
enum class Lane { Inline, Writer, Reader };

class RouteHandler;  // route_handler.hpp

// Where the identities come from; the real one draws from the system's random source.
class IdentitySource {
 public:
  virtual ~IdentitySource() = default;
  virtual UserId next() = 0;
};

// Random identities between 2^32 and 2^53: every one is a whole number a double holds exactly
// (the game keeps it as a number), and they cannot be guessed.
class RandomIdentities final : public IdentitySource {
 public:
  UserId next() override;
};

class RaceService {
 public:
  RaceService(RaceStore& store, const UploadChecks& checks, IdentitySource& identities)
      : store_(store), checks_(checks), identities_(identities) {}

  ServiceReply handle(const ServiceRequest& request);

  // Requests that write to the store (sign-up, name change, upload) wait for the disk; the
  // HTTP layer runs those on its worker pool and the quick reads where they arrive.
  static bool writesToStore(const ServiceRequest& request);

  // Adds the paths of another part of the service (leaderboards, web site); it must outlive
  // this one. The game's protocol keeps its paths.
  void attach(RouteHandler& handler) { attached_.push_back(&handler); }
  // Where the HTTP layer runs a request: the attached parts say for their own paths; writes go
  // to the writers' pool, searches to the readers' pool, the rest (lists, downloads, health)
  // runs at once.
  Lane laneOf(const ServiceRequest& request) const;

  // The per-address rate limit a request counts against, if any (sign-up, name change, upload,
  // and what the attached parts say for their paths). Read with the request's body.
  std::optional<RateKind> rateKindOf(const ServiceRequest& request) const;

 private:
  struct Route;
  static const Route* routeOf(std::string_view path);

  ServiceReply signUp(std::string_view body);
  ServiceReply changeName(std::string_view body);
  ServiceReply accountName(std::string_view body);
  ServiceReply upload(std::string_view body);
  ServiceReply raceList(std::string_view body);
  ServiceReply search(std::string_view body);
  ServiceReply download(std::string_view query);
  ServiceReply health(std::string_view);

  RaceStore& store_;
  UploadChecks checks_;
  IdentitySource& identities_;
  std::vector<RouteHandler*> attached_;
};

}  // namespace dh::server

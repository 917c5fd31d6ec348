#include "server/service/race_service.hpp"

#include <sys/random.h>

#include "formats/form.hpp"
#include "formats/numbers.hpp"
#include "formats/race_list.hpp"
#include "server/service/names.hpp"
#include "server/service/replies.hpp"
#include "server/service/route_handler.hpp"

namespace dh::server {
namespace {

using format::Form;

constexpr int kOk = 200;
constexpr int kBadRequest = 400;
constexpr int kForbidden = 403;
constexpr int kNotFound = 404;
constexpr int kMethodNotAllowed = 405;
constexpr int kConflict = 409;
constexpr int kServerError = 500;
constexpr int kUnavailable = 503;

using replies::error;
using replies::readForm;
using replies::require;
using replies::requireWhole;

ServiceReply reply(int status, std::string body, std::string note = {}) {
  return replies::text(status, std::move(body), std::move(note));
}

ServiceReply storageFailed() {
  return error(kServerError, "storage failed");
}

constexpr std::int64_t kLargestIdentity = (std::int64_t(1) << 53) - 1;
constexpr std::int64_t kLargestPage = 1'000'000;

std::string listReply(const RacePage& page) {
  std::vector<format::RaceListEntry> entries;
  for (const auto& race : page.races) {
    const std::string id = std::to_string(race.id);
    entries.push_back({id, std::to_string(race.track), format::formatHundredths(race.timerHundredths),
                       std::to_string(race.laps), std::to_string(race.car), "race" + id + ".txt",
                       std::to_string(race.startSide), race.userName, std::to_string(page.total),
                       std::to_string(race.carType), std::to_string(race.carNumber)});
  }
  return format::formatRaceList(entries);
}

}  // namespace

UserId RandomIdentities::next() {
  constexpr std::uint64_t kLow = std::uint64_t(1) << 32;
  constexpr std::uint64_t kSpan = (std::uint64_t(1) << 53) - kLow;
  std::uint64_t bits = 0;
  while (getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits)) {
  }
  // 2^64 is not a multiple of the span; draw again in the short top range so all are equally likely.
  constexpr std::uint64_t kLimit = UINT64_MAX - (UINT64_MAX % kSpan);
  while (bits >= kLimit) {
    while (getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits)) {
    }
  }
  return static_cast<UserId>(kLow + bits % kSpan);
}

bool RaceService::writesToStore(const ServiceRequest& request) {
  const std::string_view path = request.target.substr(0, request.target.find('?'));
  return request.method == "POST" && (path == "/marlok2/signup.php" || path == "/marlok2/updatename.php" ||
                                      path == "/marlok2/create.php");
}

Lane RaceService::laneOf(const ServiceRequest& request) const {
  const std::string_view path = request.target.substr(0, request.target.find('?'));
  for (const auto* handler : attached_)
    if (handler->owns(path)) return handler->lane(request);
  if (writesToStore(request)) return Lane::Writer;
  // A prefix search reads every matching player's count; it runs apart from the quick reads.
  if (request.method == "POST" && (path == "/marlok2/searchraces2.php" || path == "/marlok2/searchraces.php"))
    return Lane::Reader;
  return Lane::Inline;
}

std::optional<RateKind> RaceService::rateKindOf(const ServiceRequest& request) {
  const std::string_view path = request.target.substr(0, request.target.find('?'));
  if (request.method != "POST") return std::nullopt;
  if (path == "/marlok2/signup.php") return RateKind::SignUp;
  if (path == "/marlok2/updatename.php") return RateKind::NameChange;
  if (path == "/marlok2/create.php") return RateKind::Upload;
  if (path == "/leaderboards/submit.php") return RateKind::Lap;
  return std::nullopt;
}

ServiceReply RaceService::handle(const ServiceRequest& request) {
  const auto question = request.target.find('?');
  const std::string_view path = request.target.substr(0, question);
  const std::string_view query =
      question == std::string_view::npos ? std::string_view() : request.target.substr(question + 1);

  using Handler = ServiceReply (RaceService::*)(std::string_view);
  struct Route {
    std::string_view path;
    Handler handler;
  };
  static constexpr Route kPosts[] = {
      {"/marlok2/signup.php", &RaceService::signUp},
      {"/marlok2/updatename.php", &RaceService::changeName},
      {"/marlok2/create.php", &RaceService::upload},
      {"/marlok2/getraces.php", &RaceService::raceList},
      {"/marlok2/searchraces2.php", &RaceService::search},
      {"/marlok2/searchraces.php", &RaceService::search},
  };
  for (const auto& route : kPosts) {
    if (path != route.path) continue;
    if (request.method != "POST") return error(kMethodNotAllowed, "use POST");
    return (this->*route.handler)(request.body);
  }
  if (path == "/marlok2/download.php" || path == kHealthPath) {
    if (request.method != "GET") return error(kMethodNotAllowed, "use GET");
    return path == kHealthPath ? health() : download(query);
  }
  for (auto* handler : attached_)
    if (handler->owns(path)) return handler->handle(request);
  return error(kNotFound, "no such path");
}

ServiceReply RaceService::signUp(std::string_view body) {
  ServiceReply failure;
  const auto form = readForm(body, failure);
  if (!form) return failure;
  if (!requireWhole(*form, "userid", 0, kLargestIdentity, failure) || !require(*form, "game", failure))
    return failure;
  // A collision of two random identities (or with a name somebody chose) is rare; draw again.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const UserId id = identities_.next();
    const std::string name = defaultName(id);
    switch (store_.addUser(id, name, nameKey(name), nameSkeleton(name))) {
      case AddUserResult::Added:
        return reply(kOk, format::formatNumber(static_cast<double>(id)) + "," + name);
      case AddUserResult::Taken:
        continue;
      case AddUserResult::Failed:
        return storageFailed();
    }
  }
  return error(kUnavailable, "no free identity found");
}

ServiceReply RaceService::changeName(std::string_view body) {
  ServiceReply failure;
  const auto form = readForm(body, failure);
  if (!form) return failure;
  const auto user = requireWhole(*form, "userid", 0, kLargestIdentity, failure);
  if (!user || !require(*form, "game", failure)) return failure;
  const auto* wanted = require(*form, "username", failure);
  if (!wanted) return failure;
  if (const auto fault = nameFault(*wanted)) return error(kBadRequest, std::string(*fault));
  const std::string cleaned = storedName(*wanted);
  const std::string name = cleaned.empty() ? defaultName(*user) : cleaned;
  switch (store_.renameUser(*user, name, nameKey(name), nameSkeleton(name))) {
    case RenameResult::Accepted:
      return reply(kOk, "0");
    case RenameResult::Taken:
      return reply(kConflict, "taken: that name is already used", "name taken");
    case RenameResult::UnknownUser:
      return error(kForbidden, "unknown identity");
    case RenameResult::Failed:
      break;
  }
  return storageFailed();
}

ServiceReply RaceService::upload(std::string_view body) {
  ServiceReply failure;
  const auto form = readForm(body, failure);
  if (!form) return failure;
  auto verdict = checkUpload(*form, pathCheck_);
  if (!verdict.upload) return error(kBadRequest, "upload refused: " + verdict.reason);
  const auto known = store_.userExists(verdict.upload->user);
  if (!known) return storageFailed();
  if (!*known) return error(kForbidden, "unknown identity");
  const auto& race = *verdict.upload;
  const auto others = store_.printsNear(race.track, race.printKey, pathCheck_.printKeyTolerance(), race.user);
  if (!others) return storageFailed();
  for (const StoredPrint& other : *others) {
    if (pathCheck_.samePath(race.print, other.print))
      return error(kConflict,
                   "upload refused: the path is race " + std::to_string(other.race) + " of another player");
  }
  const auto id = store_.putRace(*verdict.upload);
  if (!id) return storageFailed();
  return reply(kOk, "ok " + std::to_string(*id));
}

ServiceReply RaceService::raceList(std::string_view body) {
  ServiceReply failure;
  const auto form = readForm(body, failure);
  if (!form) return failure;
  const auto carType = requireWhole(*form, "CarType", 1, 4, failure);
  const auto track = carType ? requireWhole(*form, "CurrentTrack", 1, 10, failure) : std::nullopt;
  const auto laps = track ? requireWhole(*form, "NumLaps", 1, 1000, failure) : std::nullopt;
  const auto page = laps ? requireWhole(*form, "Page", 1, kLargestPage, failure) : std::nullopt;
  if (!page) return failure;
  const auto races =
      store_.racesOnTrack(static_cast<int>(*track), static_cast<long>((*page - 1) * format::kRacesPerPage),
                          format::kRacesPerPage);
  if (!races) return storageFailed();
  return reply(kOk, listReply(*races));
}

ServiceReply RaceService::search(std::string_view body) {
  ServiceReply failure;
  const auto form = readForm(body, failure);
  if (!form) return failure;
  const auto* name = require(*form, "UserName", failure);
  if (!name) return failure;
  std::int64_t page = 1;
  if (format::findField(*form, "Page")) {
    const auto asked = requireWhole(*form, "Page", 1, kLargestPage, failure);
    if (!asked) return failure;
    page = *asked;
  }
  // Names are stored trimmed and collapsed, and searched for the same way. An empty search
  // (or one of spaces alone) would match every name; it finds nothing instead.
  const std::string wanted = storedName(*name);
  if (wanted.empty()) return reply(kOk, std::string(format::kNothingFound));
  const auto races = store_.racesOfNames(
      nameKey(wanted), static_cast<long>((page - 1) * format::kRacesPerPage), format::kRacesPerPage);
  if (!races) return storageFailed();
  return reply(kOk, listReply(*races));
}

ServiceReply RaceService::download(std::string_view query) {
  ServiceReply failure;
  const auto form = readForm(query, failure);
  if (!form) return failure;
  const auto id = requireWhole(*form, "RaceID", 0, INT64_MAX, failure);
  if (!id) return failure;
  auto recording = store_.recording(*id);
  if (!recording) return storageFailed();
  if (!recording->found) return reply(kNotFound, std::string(format::kNothingFound), "no such race");
  ServiceReply found = reply(kOk, {});
  found.sharedBody = std::move(recording->bytes);
  return found;
}

ServiceReply RaceService::health() {
  if (!store_.healthy()) return error(kUnavailable, "storage unavailable");
  return reply(kOk, "ok");
}

}  // namespace dh::server

/*
 * Answers the game's requests from one table that ties a path and method to a handler and a lane.
 * handle() finds the route, checks the method and passes the query or the body to the handler,
 * which validates its fields, asks the store and turns the outcome into a reply. Helpers that fail
 * fill a shared `failure` reply, which the handler returns as it is. The HTTP side can ask
 * laneOf() and rateKindOf() about the same request; they ask the attached parts first while
 * handle() tries the table first, so an attached part must not own a path of the table.
 */
#include "server/service/race_service.hpp"

#include "formats/form.hpp"
#include "formats/numbers.hpp"
#include "formats/protocol.hpp"
#include "formats/race_list.hpp"
#include "server/service/default_names.hpp"
#include "server/service/names.hpp"
#include "server/service/replies.hpp"
#include "server/service/route_handler.hpp"
#include "server/service/system_random.hpp"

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
using replies::unknownIdentity;

ServiceReply reply(int status, std::string body, std::string note = {}) {
  return replies::text(status, std::move(body), std::move(note));
}

ServiceReply storageFailed() {
  return error(kServerError, "storage failed");
}

std::string refusedUpload(const std::string& reason) {
  return std::string(protocol::kUploadRefused) + " " + reason;
}

// The total is repeated in every entry, so a page without races carries no total.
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
  // The span counts both ends: a draw of 0 gives 4,294,967,296 (2^32) and the largest draw gives
  // kLargestIdentity itself.
  constexpr std::uint64_t kLow = std::uint64_t(1) << 32;
  constexpr std::uint64_t kSpan = static_cast<std::uint64_t>(protocol::kLargestIdentity) + 1 - kLow;
  return static_cast<UserId>(kLow + systemRandomBelow(kSpan));
}

// The game's requests as formats/protocol.hpp declares them, each with its handler and where
// it runs: writes wait for the disk, a prefix search reads every matching player's count and an
// account's name is read from the store itself, so these run apart from the quick reads.
struct RaceService::Route {
  // Refers to the protocol's own declaration, so path and method are not repeated here; the
  // constexpr table needs that declaration to have static storage.
  const protocol::Request& request;
  ServiceReply (RaceService::*handler)(std::string_view);
  // Holds for the declared method; laneOf() sends a request with another method to Inline.
  Lane lane;
};

const RaceService::Route* RaceService::routeOf(std::string_view path) {
  static constexpr Route kRoutes[] = {
      {protocol::kSignUp, &RaceService::signUp, Lane::Writer},
      {protocol::kChangeName, &RaceService::changeName, Lane::Writer},
      {protocol::kAccountName, &RaceService::accountName, Lane::Reader},
      {protocol::kUpload, &RaceService::upload, Lane::Writer},
      {protocol::kRaceList, &RaceService::raceList, Lane::Inline},
      {protocol::kSearch, &RaceService::search, Lane::Reader},
      {protocol::kSearchNextPage, &RaceService::search, Lane::Reader},
      {protocol::kDownload, &RaceService::download, Lane::Inline},
      {protocol::kHealth, &RaceService::health, Lane::Inline},
  };
  // The whole path must match, without its query; callers strip that first.
  for (const auto& route : kRoutes)
    if (route.request.path == path) return &route;
  return nullptr;
}

namespace {

// Without a '?' find gives npos, and substr then keeps the whole target: "/a?b=1" and "/a" both
// give "/a".
std::string_view pathOf(const ServiceRequest& request) {
  return request.target.substr(0, request.target.find('?'));
}

// The comparison is exact, so "get" in small letters matches nothing.
bool methodIs(const ServiceRequest& request, protocol::Method method) {
  return request.method == (method == protocol::Method::Get ? "GET" : "POST");
}

}  // namespace

// Static, so it knows the table's routes and not the attached parts. A writer's path with the
// wrong method gives false, because handle() refuses it before its handler runs.
bool RaceService::writesToStore(const ServiceRequest& request) {
  const Route* route = routeOf(pathOf(request));
  return route && route->lane == Lane::Writer && methodIs(request, route->request.method);
}

Lane RaceService::laneOf(const ServiceRequest& request) const {
  const std::string_view path = pathOf(request);
  for (const auto* handler : attached_)
    if (handler->owns(path)) return handler->lane(request);
  // An unknown path or a wrong method gets a short error without touching the store, so it can run
  // inline.
  const Route* route = routeOf(path);
  return route && methodIs(request, route->request.method) ? route->lane : Lane::Inline;
}

std::optional<RateKind> RaceService::rateKindOf(const ServiceRequest& request) const {
  static constexpr std::pair<const protocol::Request*, RateKind> kLimited[] = {
      {&protocol::kSignUp, RateKind::SignUp},
      {&protocol::kChangeName, RateKind::NameChange},
      // It answers whether an identity is real as a rename does, so it costs as much.
      {&protocol::kAccountName, RateKind::NameChange},
      {&protocol::kUpload, RateKind::Upload},
  };
  const std::string_view path = pathOf(request);
  for (const auto* handler : attached_)
    if (handler->owns(path)) return handler->rateKind(request);
  // For the game's own paths a request counts when it is a POST; the path alone is compared after
  // that, and paths outside the list, such as the searches, have no limit here.
  if (request.method != "POST") return std::nullopt;
  for (const auto& [limited, kind] : kLimited)
    if (path == limited->path) return kind;
  return std::nullopt;
}

ServiceReply RaceService::handle(const ServiceRequest& request) {
  const auto question = request.target.find('?');
  const std::string_view path = request.target.substr(0, question);
  // The case without '?' is needed: npos + 1 wraps to 0, and the whole target would pass for the
  // query.
  const std::string_view query =
      question == std::string_view::npos ? std::string_view() : request.target.substr(question + 1);
  if (const Route* route = routeOf(path)) {
    const bool get = route->request.method == protocol::Method::Get;
    if (!methodIs(request, route->request.method))
      return error(kMethodNotAllowed, get ? "use GET" : "use POST");
    // A POST handler never sees the query, and a GET handler never sees the body.
    return (this->*route->handler)(get ? query : request.body);
  }
  for (auto* handler : attached_)
    if (handler->owns(path)) return handler->handle(request);
  return error(kNotFound, "no such path");
}

namespace {

// The form of a sign-up or a name change and the identity it names, or nullopt with `failure`.
std::optional<std::pair<Form, std::int64_t>> readAccountForm(std::string_view body, ServiceReply& failure) {
  auto form = readForm(body, failure);
  if (!form) return std::nullopt;
  // The identity is checked as a number in its declared range; whether it exists is left to the
  // store. The game field has to be present, but its value is not looked at.
  const auto user = requireWhole(*form, protocol::account::kUserId, failure);
  if (!user || !require(*form, protocol::account::kGame, failure)) return std::nullopt;
  return std::pair{std::move(*form), *user};
}

}  // namespace

ServiceReply RaceService::signUp(std::string_view body) {
  ServiceReply failure;
  // The form is checked and then dropped: the identity it names plays no part in the new one.
  if (!readAccountForm(body, failure)) return failure;
  // A collision of two random identities (or of the drawn name with another player's) is rare;
  // draw again.
  for (int attempt = 0; attempt < 8; ++attempt) {
    // Both are drawn anew on each attempt, since Taken does not say which of them collided. After
    // eight collisions the reply is 503 and no account has been made.
    const UserId id = identities_.next();
    const std::string name = drawDefaultName();
    switch (store_.addUser(id, name, nameKey(name), nameSkeleton(name))) {
      case AddUserResult::Added:
        // The identity passes through a double, which is exact up to 2^53. The default name is
        // letters and digits, so the comma between the two is the reply's first and last.
        return reply(kOk, format::formatNumber(static_cast<double>(id)) + "," + name);
      case AddUserResult::Taken:
        // Continues the for loop, not the switch, and so draws again.
        continue;
      case AddUserResult::Failed:
        return storageFailed();
    }
  }
  return error(kUnavailable, "no free identity found");
}

ServiceReply RaceService::changeName(std::string_view body) {
  ServiceReply failure;
  const auto account = readAccountForm(body, failure);
  if (!account) return failure;
  const auto& [form, user] = *account;
  const auto* wanted = require(form, protocol::namechange::kUserName, failure);
  if (!wanted) return failure;
  // Checked before the store is asked, so a faulty name gets 400 even when the identity is
  // unknown.
  if (const auto fault = nameFault(*wanted)) return error(kBadRequest, std::string(*fault));
  // A name of spaces alone becomes empty here and so asks for the default name. The key and
  // skeleton are made from this stored form, not from the text as sent.
  const std::string name = storedName(*wanted);
  const auto renamed = name.empty() ? renameToDefault(store_, user)
                                    : store_.renameUser(user, name, nameKey(name), nameSkeleton(name));
  switch (renamed) {
    case RenameResult::Accepted:
      return reply(kOk, std::string(protocol::kNameAccepted));
    case RenameResult::Taken:
      return reply(kConflict, "taken: that name is already used", "name taken");
    case RenameResult::UnknownUser:
      return unknownIdentity();
    case RenameResult::Failed:
      // Leaves the switch for the storage error below. Without a default case, a compiler can warn
      // when a new result is not handled.
      break;
  }
  return storageFailed();
}

ServiceReply RaceService::accountName(std::string_view body) {
  ServiceReply failure;
  const auto asked = replies::readWholes(body, protocol::accountname::kFields, failure);
  if (!asked) return failure;
  // The binding takes its size from kFields: a field added to the declaration stops this from
  // compiling until it is handled here.
  const auto [user] = *asked;
  const auto account = store_.accountName(user);
  // No value means the store failed (500); a value with `known` false means the identity does not
  // exist.
  if (!account) return storageFailed();
  if (!account->known) return unknownIdentity();
  return reply(kOk, account->name);
}

ServiceReply RaceService::upload(std::string_view body) {
  ServiceReply failure;
  const auto form = readForm(body, failure);
  if (!form) return failure;
  // The form's own checks come first, so a malformed upload costs no store access.
  auto verdict = checkUpload(*form, checks_);
  if (!verdict.upload) return error(kBadRequest, refusedUpload(verdict.reason));
  const auto known = store_.userExists(verdict.upload->user);
  if (!known) return storageFailed();
  if (!*known) return unknownIdentity();
  const auto& race = *verdict.upload;
  // The store hands the callback prints of other races, and the first with the same path stops the
  // insertion by its race id. The callback holds `race` and checks_ by reference, so it is valid
  // only during this call.
  const auto put =
      store_.putRaceUnlessCopy(race, checks_.pathCheck.printKeyTolerance(),
                               [&](const std::vector<StoredPrint>& others) -> std::optional<RaceId> {
                                 for (const StoredPrint& other : others)
                                   if (checks_.pathCheck.samePath(race.print, other.print)) return other.race;
                                 return std::nullopt;
                               });
  // put.race depends on the outcome: the new race's id when stored, the matching race's id when a
  // copy.
  switch (put.outcome) {
    case PutRaceResult::Outcome::Stored:
      return reply(kOk, std::string(protocol::kStored) + " " + std::to_string(put.race));
    case PutRaceResult::Outcome::Copy:
      return error(kConflict,
                   refusedUpload("the path is race " + std::to_string(put.race) + " of another player"));
    case PutRaceResult::Outcome::Failed:
      break;
  }
  return storageFailed();
}

ServiceReply RaceService::raceList(std::string_view body) {
  ServiceReply failure;
  // The class and the laps must be good numbers, but every race is listed (see server/README.md).
  const auto asked = replies::readWholes(body, protocol::racelist::kFields, failure);
  if (!asked) return failure;
  // carType and laps are bound but not used below. The offset counts races, not pages: page 1
  // skips none, page 3 skips two pages' worth.
  const auto [carType, track, laps, page] = *asked;
  const auto races = store_.racesOnTrack(
      static_cast<int>(track), static_cast<long>((page - 1) * format::kRacesPerPage), format::kRacesPerPage);
  if (!races) return storageFailed();
  return reply(kOk, listReply(*races));
}

ServiceReply RaceService::search(std::string_view body) {
  ServiceReply failure;
  const auto form = readForm(body, failure);
  if (!form) return failure;
  using namespace protocol::search;
  const auto* name = require(*form, kUserName, failure);
  if (!name) return failure;
  const auto asked = requireWhole(*form, kPage, failure);  // page 1 when not asked
  if (!asked) return failure;
  const std::int64_t page = *asked;
  // Names are stored trimmed and collapsed, and searched for the same way. An empty search
  // (or one of spaces alone) would match every name; it finds nothing instead.
  const std::string wanted = storedName(*name);
  if (wanted.empty()) return reply(kOk, std::string(format::kNothingFound));
  // Stored keys are made by nameKey() from the stored name, so the wanted text takes the same two
  // steps; otherwise a difference in case or spacing would hide a match.
  const auto races = store_.racesOfNames(
      nameKey(wanted), static_cast<long>((page - 1) * format::kRacesPerPage), format::kRacesPerPage);
  if (!races) return storageFailed();
  return reply(kOk, listReply(*races));
}

ServiceReply RaceService::download(std::string_view query) {
  ServiceReply failure;
  const auto form = readForm(query, failure);
  if (!form) return failure;
  const auto id = requireWhole(*form, protocol::download::kRaceId, failure);
  if (!id) return failure;
  // Not const, so that the bytes can be moved into the reply below.
  auto recording = store_.recording(*id);
  if (!recording) return storageFailed();
  // Uses reply() rather than error() so the body is kNothingFound alone, without the "error: "
  // prefix; the reason goes to the note.
  if (!recording->found) return reply(kNotFound, std::string(format::kNothingFound), "no such race");
  ServiceReply found = reply(kOk, {});
  // The recording is shared rather than copied. sharedHead must go with it, because it tells the
  // HTTP side how many leading bytes are head and not recording.
  found.sharedBody = std::move(recording->bytes);
  found.sharedHead = recording->head;
  return found;
}

ServiceReply RaceService::health(std::string_view) {
  // A failing store gives 503 here, not the 500 the other handlers use for storage errors.
  if (!store_.healthy()) return error(kUnavailable, "storage unavailable");
  return reply(kOk, "ok");
}

}  // namespace dh::server

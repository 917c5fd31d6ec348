/*
 * Answers two kinds of POST form, a lap sent and a board asked for, with one line of text. A
 * submission goes through its fields, its race, the player's token bucket, the track's floor and a
 * fresh drive, in that order, and ends at the first refusal; the store sees only a driven time. A
 * board read joins the player's standing, the top rows and the rows around the player. lane() and
 * rateKind() sort the same requests without changing any state.
 */
#include "server/leaderboards/leaderboard_routes.hpp"

#include <algorithm>

#include "formats/form.hpp"
#include "formats/numbers.hpp"
#include "formats/protocol.hpp"
#include "race/data/game_counts.hpp"
#include "race/data/track_data.hpp"
#include "server/leaderboards/lap_floor.hpp"
#include "server/leaderboards/lap_race_check.hpp"
#include "server/service/replies.hpp"

namespace dh::server {
namespace {

using replies::error;

std::string standingText(const Standing& standing, long total) {
  return std::to_string(standing.rank) + "," + std::to_string(total) + "," + std::to_string(standing.lapMs);
}

}  // namespace

LeaderboardRoutes::LeaderboardRoutes(LeaderboardStore& store, RaceStore& players, const RaceDriver& driver)
    : store_(store), players_(players), driver_(driver) {
  // Track 1 lands at index 0, which is why floorMs() looks up track - 1.
  for (int track = 1; track <= kTracks; ++track) floors_.push_back(lapFloorMs(track));
}

bool LeaderboardRoutes::owns(std::string_view path) const {
  return path == protocol::kSubmitLap.path || path == protocol::kBoard.path;
}

// The target may still carry a query, so this matches by prefix where owns() compares the bare
// path.
Lane LeaderboardRoutes::lane(const ServiceRequest& request) const {
  return request.target.starts_with(protocol::kSubmitLap.path) ? Lane::Writer : Lane::Reader;
}

std::optional<RateKind> LeaderboardRoutes::rateKind(const ServiceRequest& request) const {
  if (request.method != "POST") return std::nullopt;
  if (request.target.starts_with(protocol::kSubmitLap.path)) return RateKind::Lap;
  // Whatever else the body holds: a malformed one is refused, and costs the same.
  const auto form = format::parseForm(request.body);
  const std::string* user = form ? format::findField(*form, protocol::board::kUserId.name) : nullptr;
  // A user of 0 asks for no player and is not charged, nor is a form without the field. A user of
  // 7 is charged, and so is a value that does not parse, which counts as 1.
  const bool asksForPlayer = !form || (user && format::parseWhole(*user).value_or(1) != 0);
  return asksForPlayer ? std::optional(RateKind::NameChange) : std::nullopt;
}

ServiceReply LeaderboardRoutes::handle(const ServiceRequest& request) {
  if (request.method != "POST") return error(405, "use POST");
  // Without a '?' find() gives npos and substr() keeps the whole target. Any path but the
  // submission's goes to board(), so owns() has to be asked first.
  const std::string_view path = request.target.substr(0, request.target.find('?'));
  return path == protocol::kSubmitLap.path ? submit(request.body) : board(request.body);
}

ServiceReply LeaderboardRoutes::submit(std::string_view body) {
  ServiceReply failure;
  const auto form = replies::readForm(body, failure);
  if (!form) return failure;
  using namespace protocol::submitlap;
  // Each field is read only if the one before it was, so failure keeps the first refusal, and a
  // lap that is present means user and track are too.
  const auto user = replies::requireWhole(*form, kUserId, failure);
  const auto track = user ? replies::requireWhole(*form, kTrack, failure) : std::nullopt;
  const auto lap = track ? replies::requireWhole(*form, kLap, failure) : std::nullopt;
  if (!lap) return failure;
  // The race is read (its fields, its controls decoded) before the bucket is drawn on: a form
  // that is wrong costs nothing, a drive of a race does.
  const LapRaceRead read = readLapRace(*form, static_cast<int>(*track), driver_);
  if (!read.race)
    return error(400, read.reason.starts_with("missing field") ? read.reason : "lap refused: " + read.reason);
  // take() returns a value when it refuses. The token is spent here, so a lap then refused by the
  // floor or the drive has still cost one.
  if (submits_.take(*user).has_value()) return error(429, "too many laps sent, try again later");
  // The track must be within 1 to kTracks by now, as it becomes an index into floors_.
  const std::int64_t floor = floorMs(static_cast<int>(*track));
  if (*lap < floor) {
    return error(400, "lap refused: faster than track " + std::to_string(*track) + " allows (" +
                          std::to_string(floor) + " ms)");
  }
  // The lap that reaches the board is the one of the service's own drive of its race.
  const LapVerdict verdict = driveLapRace(*read.race, *read.inputs, *lap, driver_);
  if (!verdict.lapMs) return error(400, "lap refused: " + verdict.reason);
  const auto result = store_.submitLap(*user, static_cast<int>(*track), *verdict.lapMs);
  switch (result.outcome) {
    case LapSubmit::Outcome::Improved:
    case LapSubmit::Outcome::NotBetter:
      return replies::text(200, standingText(result.standing, result.total));
    case LapSubmit::Outcome::UnknownUser:
      return replies::unknownIdentity();
    case LapSubmit::Outcome::Failed:
      break;
  }
  return error(500, "storage failed");
}

ServiceReply LeaderboardRoutes::board(std::string_view body) {
  ServiceReply failure;
  const auto asked = replies::readWholes(body, protocol::board::kFields, failure);
  if (!asked) return failure;
  const auto [track, user, top, around] = *asked;
  const int trackNumber = static_cast<int>(track);

  Standing mine;
  // User 0 asks for the board alone: mine stays all zeros and the reply begins with rank 0.
  if (user != 0) {
    const auto standing = store_.standing(trackNumber, user);
    if (!standing) return error(500, "storage failed");
    mine = *standing;
  }
  // Zeros answer a guess and a player without a lap alike; only the guess is counted as one.
  bool guessed = false;
  // Only a player without a lap needs this lookup, since a rank already proves the identity is
  // held.
  if (user != 0 && mine.rank == 0) {
    const auto known = players_.userExists(user);
    if (!known) return error(500, "storage failed");
    guessed = !*known;
  }
  auto rows = store_.board(trackNumber, 0, static_cast<int>(top));
  if (!rows) return error(500, "storage failed");
  // The rows around the player, when they are not already among the top rows.
  const long aroundFirst = std::max(1L, mine.rank - static_cast<long>(around));
  // With top 10 and around 5, rank 3 adds nothing (8 is within 10). Rank 12 starts at row 11
  // rather than 7, so no row appears twice, and asks for offset 10 and 12 + 5 - 11 + 1 = 7 rows,
  // 11 to 17.
  if (mine.rank > 0 && mine.rank + around > top) {
    const long from = std::max(aroundFirst, static_cast<long>(top) + 1);
    const auto near = store_.board(trackNumber, from - 1, static_cast<int>(mine.rank + around - from + 1));
    if (!near) return error(500, "storage failed");
    rows->rows.insert(rows->rows.end(), near->rows.begin(), near->rows.end());
  }
  // The player's rank, the total and the player's lap come first, then each row after a slash:
  // "2,40,61500/1,60900,NAME".
  std::string text = standingText(mine, rows->total);
  for (const auto& row : rows->rows)
    text += "/" + std::to_string(row.rank) + "," + std::to_string(row.lapMs) + "," + row.name;
  ServiceReply answered = replies::text(200, std::move(text));
  answered.unknownIdentity = guessed;
  return answered;
}

}  // namespace dh::server

#include "server/leaderboards/leaderboard_routes.hpp"

#include <algorithm>

#include "online/format/form.hpp"
#include "online/format/numbers.hpp"
#include "race/data/track_data.hpp"
#include "server/leaderboards/lap_floor.hpp"

namespace dh::server {
namespace {

using format::Form;

constexpr std::int64_t kLargestIdentity = (std::int64_t(1) << 53) - 1;

ServiceReply reply(int status, std::string body, std::string note = {}) {
  ServiceReply made;
  made.status = status;
  made.body = std::move(body);
  made.note = std::move(note);
  return made;
}

ServiceReply error(int status, std::string reason) {
  return reply(status, "error: " + reason, reason);
}

// A whole-number field in range, or the reply that says what is wrong with it.
struct WholeField {
  std::optional<std::int64_t> value;
  ServiceReply failure;
};

WholeField wholeField(const Form& form, const char* name, std::int64_t low, std::int64_t high,
                      std::optional<std::int64_t> fallback = std::nullopt) {
  const auto* text = format::findField(form, name);
  if (!text) {
    if (fallback) return {fallback, {}};
    return {std::nullopt, error(400, std::string("missing field ") + name)};
  }
  const auto value = format::parseWhole(*text);
  if (!value) return {std::nullopt, error(400, std::string(name) + " is not a whole number")};
  if (*value < low || *value > high)
    return {std::nullopt, error(400, std::string(name) + " is out of range")};
  return {value, {}};
}

std::string standingText(const Standing& standing, long total) {
  return std::to_string(standing.rank) + "," + std::to_string(total) + "," + std::to_string(standing.lapMs);
}

}  // namespace

LeaderboardRoutes::LeaderboardRoutes(LeaderboardStore& store) : store_(store) {
  for (int track = 1; track <= trackdata::kTrackCount; ++track)
    floors_[static_cast<std::size_t>(track - 1)] = lapFloorMs(track);
}

bool LeaderboardRoutes::owns(std::string_view path) const {
  return path == kSubmitPath || path == kBoardPath;
}

Lane LeaderboardRoutes::lane(const ServiceRequest& request) const {
  return request.target.starts_with(kSubmitPath) ? Lane::Writer : Lane::Reader;
}

ServiceReply LeaderboardRoutes::handle(const ServiceRequest& request) {
  if (request.method != "POST") return error(405, "use POST");
  const std::string_view path = request.target.substr(0, request.target.find('?'));
  return path == kSubmitPath ? submit(request.body) : board(request.body);
}

ServiceReply LeaderboardRoutes::submit(std::string_view body) {
  const auto form = format::parseForm(body);
  if (!form) return error(400, "malformed form body");
  auto user = wholeField(*form, "userid", 1, kLargestIdentity);
  if (!user.value) return user.failure;
  auto track = wholeField(*form, "track", 1, trackdata::kTrackCount);
  if (!track.value) return track.failure;
  auto lap = wholeField(*form, "lap", 1, kLongestLapMs);
  if (!lap.value) return lap.failure;
  if (!submits_.take(*user.value)) return error(429, "too many laps sent, try again later");
  const std::int64_t floor = floorMs(static_cast<int>(*track.value));
  if (*lap.value < floor) {
    return error(400, "lap refused: faster than track " + std::to_string(*track.value) + " allows (" +
                          std::to_string(floor) + " ms)");
  }
  const auto result = store_.submitLap(*user.value, static_cast<int>(*track.value), *lap.value);
  switch (result.outcome) {
    case LapSubmit::Outcome::Improved:
    case LapSubmit::Outcome::NotBetter:
      return reply(200, standingText(result.standing, result.total));
    case LapSubmit::Outcome::UnknownUser:
      return error(403, "unknown identity");
    case LapSubmit::Outcome::Failed:
      break;
  }
  return error(500, "storage failed");
}

ServiceReply LeaderboardRoutes::board(std::string_view body) {
  const auto form = format::parseForm(body);
  if (!form) return error(400, "malformed form body");
  auto track = wholeField(*form, "track", 1, trackdata::kTrackCount);
  if (!track.value) return track.failure;
  auto user = wholeField(*form, "userid", 0, kLargestIdentity, 0);
  if (!user.value) return user.failure;
  auto top = wholeField(*form, "top", 0, kMostTopRows, kMostTopRows);
  if (!top.value) return top.failure;
  auto around = wholeField(*form, "around", 0, kMostAround, 5);
  if (!around.value) return around.failure;
  const int trackNumber = static_cast<int>(*track.value);

  Standing mine;
  if (*user.value != 0) {
    const auto standing = store_.standing(trackNumber, *user.value);
    if (!standing) return error(500, "storage failed");
    mine = *standing;
  }
  auto rows = store_.board(trackNumber, 0, static_cast<int>(*top.value));
  if (!rows) return error(500, "storage failed");
  // The rows around the player, when they are not already among the top rows.
  const long aroundFirst = std::max(1L, mine.rank - static_cast<long>(*around.value));
  if (mine.rank > 0 && mine.rank + *around.value > *top.value) {
    const long from = std::max(aroundFirst, static_cast<long>(*top.value) + 1);
    const auto near =
        store_.board(trackNumber, from - 1, static_cast<int>(mine.rank + *around.value - from + 1));
    if (!near) return error(500, "storage failed");
    rows->rows.insert(rows->rows.end(), near->rows.begin(), near->rows.end());
  }
  std::string text = standingText(mine, rows->total);
  for (const auto& row : rows->rows)
    text += "/" + std::to_string(row.rank) + "," + std::to_string(row.lapMs) + "," + row.name;
  return reply(200, std::move(text));
}

}  // namespace dh::server

#pragma once
// How the game reads the service's replies. Every reader is defensive: a reply that is not what
// the service sends is reported as malformed, and the screen then treats it as the failure of
// its request, never as a success.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/race_list.hpp"

namespace dh::online {

// Sign-up: "ID,NAME". nullopt unless the identity is a whole number from 1 up to the largest
// the profile holds exactly, and the name is there.
struct SignUpReply {
  std::int64_t userId = 0;
  std::string userName;
};
std::optional<SignUpReply> readSignUpReply(std::string_view body);

// Change of name: exactly "0" accepts the name; any other text means it is taken.
bool nameAccepted(std::string_view body);

// Account name: the name itself, cleaned as a typed one; nullopt when nothing of it is left.
std::optional<std::string> readAccountNameReply(std::string_view body);

// Race list and search. A list entry the game can use has a whole race id, a track 1 to 10, a
// car 1 to 12, a start slot 1 or 2, a class 1 to 4 and a whole total; any other entry makes the
// reply malformed.
struct ListedRace {
  double raceId = 0;
  int track = 1;
  std::string text;
  int car = 1;
  int startSide = 1;
  std::string userName;
  long total = 0;
  int carType = 4;
  double carNumber = 0;  // carried, not used further
};
enum class ListOutcome { Races, NothingFound, Malformed };
struct ListReply {
  ListOutcome outcome = ListOutcome::Malformed;
  std::vector<ListedRace> races;  // at most five, in reply order
  long total = 0;                 // field 9 of the last entry
};
ListReply readListReply(std::string_view body);

// Download: the recording as uploaded. nullopt unless it is a whole, well-formed recording;
// otherwise its values split on "," (the final "/" as the last value), as the ghost replays them.
inline constexpr std::size_t kMaxReplaySamples = 20000;
std::optional<std::vector<std::string>> readDownloadReply(std::string_view body);

// Upload: the service answers "ok" and the new race id when the race is stored, and
// "error: ..." when it refuses it.
bool uploadStored(std::string_view body);

// Every text of a reply that a screen draws is cut to a bounded length first, so that no reply
// can make a screen spend long on measuring and shortening it: a text of more than this many
// characters (code points) keeps one fewer and "..." after them.
inline constexpr std::size_t kMaxShownName = 40;     // a list row's player name
inline constexpr std::size_t kMaxShownText = 16;     // a list row's third column (a race time)
inline constexpr std::size_t kMaxShownReason = 120;  // the service's reason for a refusal
std::string boundedText(std::string_view text, std::size_t maxChars);

// The reason the service gives when it turns a request away ("error: REASON"): its first line,
// control characters dropped, bounded to kMaxShownReason and begun with a capital, ready to
// show. nullopt when the reply is not a refusal.
std::optional<std::string> refusalReason(std::string_view body);

// A refused upload may be sent again as it is unless the service refused the race itself
// ("upload refused: ...") or the identity; a limit or a failure of the service's own passes.
bool uploadMayPassLater(std::string_view body);

}  // namespace dh::online

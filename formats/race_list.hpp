#pragma once
// The race list reply of the race service: "NAN" when nothing was found, otherwise entries
// separated by "/", each of eleven fields separated by ",", with no quoting.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh::format {

inline constexpr std::string_view kNothingFound = "NAN";
inline constexpr int kRacesPerPage = 5;
inline constexpr int kListEntryFields = 11;

// One entry, every field as the text it travels as. The game converts the numeric ones when it
// uses them.
struct RaceListEntry {
  std::string raceId;         // 1: sent back in the download request
  std::string track;          // 2: track number 1 to 10
  std::string text;           // 3: short text shown in the list (the service writes the race time)
  std::string extra;          // 4: not used by the game
  std::string car;            // 5: car index 1 to 12 of the recorded car
  std::string recordingName;  // 6: the service's name of the stored recording
  std::string startSide;      // 7: start slot 1 or 2 of the player who downloads the race
  std::string userName;       // 8: the uploader's name
  std::string total;          // 9: number of races matching the request
  std::string carType;        // 10: class index 1 to 4 of the recorded car
  std::string carNumber;      // 11: the uploader's racing number
};

struct RaceListReply {
  bool nothingFound = false;           // the reply was exactly "NAN"
  std::vector<RaceListEntry> entries;  // at most kRacesPerPage, in reply order
};

// Joins the entries; an empty list gives "NAN". No field may hold "," or "/": the service
// refuses such names before they are stored.
std::string formatRaceList(const std::vector<RaceListEntry>& entries);

// Reads a reply the way the game does: "NAN" means nothing found and is never split; otherwise
// entries by the split rule on "/", only the first kRacesPerPage kept, each split on ","; an
// entry with fewer than eleven fields keeps empty texts for the missing ones.
RaceListReply parseRaceList(std::string_view reply);

// The last page for a total: the smallest whole number not below total / 5 (at least 1).
long lastPage(long total);

}  // namespace dh::format

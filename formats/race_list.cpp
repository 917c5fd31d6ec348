/*
 * Writes and reads the race list reply as plain joined text. Both directions name the same eleven
 * fields in the same order, so the two pointer lists must change together. Nothing is escaped, so
 * a separator inside a field would shift everything the reader finds after it.
 */
#include "formats/race_list.hpp"

#include <array>

#include "formats/split.hpp"

namespace dh::format {

std::string formatRaceList(const std::vector<RaceListEntry>& entries) {
  if (entries.empty()) return std::string(kNothingFound);
  std::string reply;
  for (const auto& e : entries) {
    // Even an entry of empty fields writes ten commas, so a non-empty reply means an entry came
    // before.
    if (!reply.empty()) reply += '/';
    for (const std::string* field : {&e.raceId, &e.track, &e.text, &e.extra, &e.car, &e.recordingName,
                                     &e.startSide, &e.userName, &e.total, &e.carType, &e.carNumber}) {
      if (field != &e.raceId) reply += ',';
      reply += *field;
    }
  }
  return reply;
}

RaceListReply parseRaceList(std::string_view reply) {
  RaceListReply result;
  if (reply == kNothingFound) {
    result.nothingFound = true;
    return result;
  }
  for (const auto piece : splitViews(reply, '/')) {
    if (result.entries.size() == static_cast<std::size_t>(kRacesPerPage)) break;
    const auto fields = splitViews(piece, ',');
    RaceListEntry e;
    std::array<std::string*, kListEntryFields> slots{&e.raceId, &e.track,         &e.text,      &e.extra,
                                                     &e.car,    &e.recordingName, &e.startSide, &e.userName,
                                                     &e.total,  &e.carType,       &e.carNumber};
    for (std::size_t i = 0; i < fields.size() && i < slots.size(); ++i) *slots[i] = std::string(fields[i]);
    result.entries.push_back(std::move(e));
  }
  return result;
}

long lastPage(long total) {
  if (total <= 0) return 1;
  // Rounds up: 10 races give 14 / 5 = 2, 11 give 15 / 5 = 3.
  return (total + kRacesPerPage - 1) / kRacesPerPage;
}

}  // namespace dh::format

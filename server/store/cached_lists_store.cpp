#include "server/store/cached_lists_store.hpp"

#include <algorithm>

namespace dh::server {

namespace {

// The `count` races from `from` of `block`, with its total.
RacePage slice(const RacePage& block, long from, int count) {
  RacePage page{block.total, {}};
  const auto size = static_cast<long>(block.races.size());
  const auto begin = block.races.begin();
  if (from < size) page.races.assign(begin + from, begin + std::min(size, from + count));
  return page;
}

}  // namespace

template <class KeyOf, class Read>
std::optional<RacePage> CachedListsStore::kept(long offset, int count, KeyOf keyOf, Read read) {
  ListPages::Ticket ticket;
  if (auto page = pages_.find(keyOf(offset), ticket)) return page;
  // The block's pages are the pages players ask for: those at whole pages from the start. Any
  // other offset is read alone, as asked (the store answers what it makes of it).
  const bool inBlocks =
      count > 0 && offset >= 0 && offset % count == 0 && kRacesPerRead / count >= kLeastPagesPerRead;
  const int pagesPerRead = inBlocks ? kRacesPerRead / count : 1;
  const long first = inBlocks ? offset - offset % (static_cast<long>(count) * pagesPerRead) : offset;
  const int span = count * pagesPerRead;
  const auto block =
      pages_.readOnce(keyOf(first) + "+" + std::to_string(span), ticket, [&] { return read(first, span); });
  if (!block) return std::nullopt;
  RacePage asked;
  for (int i = 0; i < pagesPerRead; ++i) {
    const long at = first + static_cast<long>(i) * count;
    RacePage page = slice(*block, at - first, count);
    if (at == offset) asked = page;
    if (at == offset || !page.races.empty()) pages_.keep(keyOf(at), page, ticket);
  }
  return asked;
}

std::optional<RacePage> CachedListsStore::racesOnTrack(int track, long offset, int count) {
  const std::string prefix = "t" + std::to_string(track) + "," + std::to_string(count) + ",";
  return kept(
      offset, count, [&](long at) { return prefix + std::to_string(at); },
      [&](long from, int races) { return store_->racesOnTrack(track, from, races); });
}

std::optional<RacePage> CachedListsStore::racesOfNames(std::string_view nameKey, long offset, int count) {
  const std::string suffix = "," + std::to_string(count) + "," + std::string(nameKey);
  return kept(
      offset, count, [&](long at) { return "n" + std::to_string(at) + suffix; },
      [&](long from, int races) { return store_->racesOfNames(nameKey, from, races); });
}

RenameResult CachedListsStore::renameUser(UserId id, std::string_view name, std::string_view nameKey,
                                          std::string_view nameSkeleton) {
  const auto result = store_->renameUser(id, name, nameKey, nameSkeleton);
  pages_.forget();  // the lists show the name
  return result;
}

RenameResult CachedListsStore::setDefaultName(UserId id, std::string_view name, std::string_view nameKey,
                                              std::string_view nameSkeleton, std::string_view replacing) {
  const auto result = store_->setDefaultName(id, name, nameKey, nameSkeleton, replacing);
  pages_.forget();  // the lists show the name
  return result;
}

std::optional<RaceId> CachedListsStore::putRace(const RaceUpload& race) {
  const auto id = store_->putRace(race);
  pages_.forget();
  return id;
}

PutRaceResult CachedListsStore::putRaceUnlessCopy(const RaceUpload& race, std::int64_t tolerance,
                                                  const CopyOf& copyOf) {
  const auto result = store_->putRaceUnlessCopy(race, tolerance, copyOf);
  pages_.forget();
  return result;
}

std::optional<bool> CachedListsStore::removeRace(RaceId id) {
  const auto removed = store_->removeRace(id);
  pages_.forget();
  return removed;
}

std::optional<bool> CachedListsStore::removeUser(UserId id) {
  const auto removed = store_->removeUser(id);
  pages_.forget();
  return removed;
}

}  // namespace dh::server

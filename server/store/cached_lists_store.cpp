/*
 * Answers the two race lists from kept pages where it can and passes writes on to the real store.
 * Both lists go through kept() under a key made of all their arguments, and each write here
 * empties the kept pages after the store has returned.
 */
#include "server/store/cached_lists_store.hpp"

namespace dh::server {

// find() fills the ticket before the read starts, so keep() can refuse a page if a write called
// forget() in between. A failed read is returned but not kept, and the next request tries again.
std::optional<RacePage> CachedListsStore::kept(const std::string& key,
                                               const std::function<std::optional<RacePage>()>& read) {
  ListPages::Ticket ticket;
  if (auto page = pages_.find(key, ticket)) return page;
  auto page = pages_.readOnce(key, ticket, read);
  if (page) pages_.keep(key, *page, ticket);
  return page;
}

std::optional<RacePage> CachedListsStore::racesOnTrack(int track, long offset, int count) {
  // Ten races of track 3 from offset 20 have the key "t3,10,20"; the first letter keeps these
  // apart from the name searches.
  const std::string key =
      "t" + std::to_string(track) + "," + std::to_string(count) + "," + std::to_string(offset);
  return kept(key, [&] { return store_->racesOnTrack(track, offset, count); });
}

std::optional<RacePage> CachedListsStore::racesOfNames(std::string_view nameKey, long offset, int count) {
  // The name key comes last, so commas inside it cannot be confused with the separators.
  const std::string key =
      "n" + std::to_string(offset) + "," + std::to_string(count) + "," + std::string(nameKey);
  return kept(key, [&] { return store_->racesOfNames(nameKey, offset, count); });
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
  // Must come after the write: if the pages were forgotten first, a reader could fetch the old
  // rows and keep them as current. It also runs when the write failed, which costs no more than
  // fresh reads.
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

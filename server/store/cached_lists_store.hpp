#pragma once
// A RaceStore that keeps the pages of the race lists and searches ready (list_pages.hpp) in
// front of the store that holds the races. Every other call goes straight through; the writes
// that can change a page (uploads, renames, removals) forget the kept pages once they are done.
#include <functional>
#include <memory>
#include <string>

#include "server/store/list_pages.hpp"
#include "server/store/race_store.hpp"

namespace dh::server {

class CachedListsStore final : public RaceStore {
 public:
  // How often the database's change mark is read, and how many pages are kept at most.
  static constexpr auto kCheckEvery = std::chrono::milliseconds(500);
  static constexpr std::size_t kMostPages = 32768;
  // A page asked for the first time is read alone. Deep pages start at the database's anchors
  // and spans (track_anchors.hpp, name_spans.hpp), so they cost what page 1 costs; reading the
  // pages beside them too (a block of 100 races, as before the anchors) made the first player
  // of each block wait for rows that others might never ask for: on a million races, random
  // track pages had p99 10.5-13.1 ms with blocks against 3.0-4.1 ms alone (SQLite; PostgreSQL
  // 5.0-7.0 against 3.9-6.4 ms), at the same rate.

  CachedListsStore(std::unique_ptr<RaceStore> store, ListPages::ChangeMark mark)
      : store_(std::move(store)), pages_(std::move(mark), kCheckEvery, kMostPages) {}

  AddUserResult addUser(UserId id, std::string_view name, std::string_view nameKey,
                        std::string_view nameSkeleton) override {
    return store_->addUser(id, name, nameKey, nameSkeleton);  // a new player has no races yet
  }
  std::optional<bool> userExists(UserId id) override { return store_->userExists(id); }
  RenameResult renameUser(UserId id, std::string_view name, std::string_view nameKey,
                          std::string_view nameSkeleton) override;
  std::optional<AccountName> accountName(UserId id) override { return store_->accountName(id); }
  std::optional<long> userCount() override { return store_->userCount(); }
  std::optional<DefaultName> defaultName(UserId id) override { return store_->defaultName(id); }
  RenameResult setDefaultName(UserId id, std::string_view name, std::string_view nameKey,
                              std::string_view nameSkeleton, std::string_view replacing) override;
  std::optional<std::vector<UserId>> exposedNames() override { return store_->exposedNames(); }
  std::optional<std::vector<std::pair<UserId, std::string>>> skeletonsToRenew() override {
    return store_->skeletonsToRenew();
  }
  std::optional<bool> renewSkeleton(UserId id, std::string_view nameSkeleton) override {
    return store_->renewSkeleton(id, nameSkeleton);  // the lists do not show skeletons
  }
  std::optional<RaceId> putRace(const RaceUpload& race) override;
  PutRaceResult putRaceUnlessCopy(const RaceUpload& race, std::int64_t tolerance,
                                  const CopyOf& copyOf) override;
  std::optional<std::vector<StoredPrint>> printsNear(int track, std::int64_t printKey, std::int64_t tolerance,
                                                     UserId except) override {
    return store_->printsNear(track, printKey, tolerance, except);
  }
  std::optional<RacePage> racesOnTrack(int track, long offset, int count) override;
  std::optional<RacePage> racesOfNames(std::string_view nameKey, long offset, int count) override;
  std::optional<Recording> recording(RaceId id) override { return store_->recording(id); }
  std::optional<bool> removeRace(RaceId id) override;
  std::optional<bool> removeUser(UserId id) override;
  bool healthy() override { return store_->healthy(); }

 private:
  // The page named `key`, kept or read by `read` (once for all who ask for it at once).
  std::optional<RacePage> kept(const std::string& key, const std::function<std::optional<RacePage>()>& read);

  std::unique_ptr<RaceStore> store_;
  ListPages pages_;
};

}  // namespace dh::server

/*
 * Wraps a race store so that the calls made for requests are timed, while callers keep using the
 * plain RaceStore interface. Each override forwards its arguments unchanged, mostly through
 * timed(), which reports the duration under a StoreOperation and hands back the wrapped store's
 * result. The wrapper has no state beyond two references and takes no lock, so concurrent calls
 * depend on what the store and the metrics allow. main.cpp hands it to the service only when
 * metrics are switched on.
 */
#pragma once
// A RaceStore that times every operation of the store it wraps for the metrics page.
#include "server/metrics/service_metrics.hpp"
#include "server/store/race_store.hpp"

namespace dh::server {

class MeasuredStore final : public RaceStore {
 private:
  // Runs `call` at once on the caller's thread, which is why the overrides' lambdas may capture
  // their arguments by reference. The result is held in a local so that the duration can be
  // reported before it is returned. A result that means failure, such as an empty optional, is
  // timed like any other; a call that throws is not reported.
  template <class Call>
  auto timed(StoreOperation operation, Call call) {
    // The steady clock is not moved by changes to the system time, so a duration cannot come out
    // negative.
    const auto started = std::chrono::steady_clock::now();
    auto result = call();
    metrics_.storeCall(operation, std::chrono::steady_clock::now() - started);
    return result;
  }

 public:
  MeasuredStore(RaceStore& store, ServiceMetrics& metrics) : store_(store), metrics_(metrics) {}

  AddUserResult addUser(UserId id, std::string_view name, std::string_view nameKey,
                        std::string_view nameSkeleton) override {
    return timed(StoreOperation::AddUser, [&] { return store_.addUser(id, name, nameKey, nameSkeleton); });
  }
  std::optional<bool> userExists(UserId id) override {
    return timed(StoreOperation::UserExists, [&] { return store_.userExists(id); });
  }
  RenameResult renameUser(UserId id, std::string_view name, std::string_view nameKey,
                          std::string_view nameSkeleton) override {
    return timed(StoreOperation::RenameUser,
                 [&] { return store_.renameUser(id, name, nameKey, nameSkeleton); });
  }
  std::optional<AccountName> accountName(UserId id) override {
    return timed(StoreOperation::AccountName, [&] { return store_.accountName(id); });
  }
  std::optional<long> userCount() override {
    return store_.userCount();  // operators' count, not a request's
  }
  std::optional<DefaultName> defaultName(UserId id) override {
    return timed(StoreOperation::DefaultName, [&] { return store_.defaultName(id); });
  }
  RenameResult setDefaultName(UserId id, std::string_view name, std::string_view nameKey,
                              std::string_view nameSkeleton, std::string_view replacing) override {
    return timed(StoreOperation::SetDefaultName,
                 [&] { return store_.setDefaultName(id, name, nameKey, nameSkeleton, replacing); });
  }
  std::optional<std::vector<UserId>> exposedNames() override {
    return timed(StoreOperation::ExposedNames, [&] { return store_.exposedNames(); });
  }
  std::optional<std::vector<std::pair<UserId, std::string>>> skeletonsToRenew() override {
    return store_.skeletonsToRenew();  // once, at start-up
  }
  // Untimed like skeletonsToRenew(): main.cpp renews the skeletons on the unwrapped store, before
  // this wrapper is built.
  std::optional<bool> renewSkeleton(UserId id, std::string_view nameSkeleton) override {
    return store_.renewSkeleton(id, nameSkeleton);
  }
  std::optional<RaceId> putRace(const RaceUpload& race) override {
    return timed(StoreOperation::PutRace, [&] { return store_.putRace(race); });
  }
  // Reported as PutRace, the same operation as putRace(), so that figure mixes plain inserts with
  // inserts that also look for a copy.
  PutRaceResult putRaceUnlessCopy(const RaceUpload& race, std::int64_t tolerance,
                                  const CopyOf& copyOf) override {
    return timed(StoreOperation::PutRace, [&] { return store_.putRaceUnlessCopy(race, tolerance, copyOf); });
  }
  std::optional<std::vector<StoredPrint>> printsNear(int track, std::int64_t printKey, std::int64_t tolerance,
                                                     UserId except) override {
    return timed(StoreOperation::PrintsNear,
                 [&] { return store_.printsNear(track, printKey, tolerance, except); });
  }
  std::optional<RacePage> racesOnTrack(int track, long offset, int count) override {
    return timed(StoreOperation::RacesOnTrack, [&] { return store_.racesOnTrack(track, offset, count); });
  }
  std::optional<RacePage> racesOfNames(std::string_view nameKey, long offset, int count) override {
    return timed(StoreOperation::RacesOfNames, [&] { return store_.racesOfNames(nameKey, offset, count); });
  }
  std::optional<Recording> recording(RaceId id) override {
    return timed(StoreOperation::Recording, [&] { return store_.recording(id); });
  }
  std::optional<bool> removeRace(RaceId id) override {
    return timed(StoreOperation::RemoveRace, [&] { return store_.removeRace(id); });
  }
  std::optional<bool> removeUser(UserId id) override {
    return timed(StoreOperation::RemoveUser, [&] { return store_.removeUser(id); });
  }
  // The health probe is timed too, whichever answer it gives.
  bool healthy() override {
    return timed(StoreOperation::Healthy, [&] { return store_.healthy(); });
  }

 private:
  // Neither object is owned: both must outlive this wrapper, so main.cpp declares it after them.
  RaceStore& store_;
  ServiceMetrics& metrics_;
};

}  // namespace dh::server

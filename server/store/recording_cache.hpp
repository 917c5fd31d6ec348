#pragma once
// Recordings recently downloaded, kept in memory ready to send: each with the head of the reply
// that carries it in front (when the store was given a ReplyHead), so a download is one block
// that no one copies. A stored recording never changes (a new upload gets a new race id), so an
// entry stays right until its race is replaced or removed: this process forgets it then, and an
// entry lives at most a minute, so a race that another instance replaced or a moderator removed
// is not served for longer than that.
#include <array>
#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/store/race_store.hpp"

namespace dh::server {

// The memory each store gives its recordings (the service's budget counts one store).
inline constexpr std::size_t kRecordingCacheBytes = 64 * 1024 * 1024;

class RecordingCache {
 public:
  explicit RecordingCache(std::size_t capacityBytes, ReplyHead head = nullptr,
                          std::chrono::steady_clock::duration maxAge = std::chrono::minutes(1))
      : shardCapacity_(capacityBytes / kShards), head_(head), maxAge_(maxAge) {}

  // The kept recording of the race, found.
  std::optional<RaceStore::Recording> find(RaceId id);
  // The recording as read from the database, made ready to send and kept (when it fits).
  RaceStore::Recording keep(RaceId id, std::string_view recording);
  void erase(RaceId id);

 private:
  static constexpr std::size_t kShards = 16;  // so the worker threads rarely wait for each other
  struct Shard {
    // Shared by the finds: every player may be downloading the same race at once.
    std::shared_mutex mutex;
    struct Entry {
      RaceStore::Recording ready;
      std::chrono::steady_clock::time_point stored;
    };
    std::unordered_map<RaceId, Entry> entries;
    std::deque<RaceId> order;  // oldest first; evicted in insertion order
    std::size_t bytes = 0;
  };
  Shard& shardOf(RaceId id) { return shards_[static_cast<std::size_t>(id) % kShards]; }
  void insert(RaceId id, const RaceStore::Recording& ready);

  std::size_t shardCapacity_;
  ReplyHead head_;
  std::chrono::steady_clock::duration maxAge_;
  std::array<Shard, kShards> shards_;
};

}  // namespace dh::server

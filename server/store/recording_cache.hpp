#pragma once
// Recordings recently downloaded, kept in memory. A stored recording never changes (a new
// upload gets a new race id), so an entry stays right until its race is replaced or removed:
// this process forgets it then, and an entry lives at most a minute, so a race that another
// instance replaced or a moderator removed is not served for longer than that.
#include <array>
#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/store/race_store.hpp"

namespace dh::server {

class RecordingCache {
 public:
  explicit RecordingCache(std::size_t capacityBytes,
                          std::chrono::steady_clock::duration maxAge = std::chrono::minutes(1))
      : shardCapacity_(capacityBytes / kShards), maxAge_(maxAge) {}

  std::shared_ptr<const std::string> find(RaceId id);
  void insert(RaceId id, std::shared_ptr<const std::string> bytes);
  void erase(RaceId id);

 private:
  static constexpr std::size_t kShards = 16;  // so the worker threads rarely wait for each other
  struct Shard {
    std::mutex mutex;
    struct Entry {
      std::shared_ptr<const std::string> bytes;
      std::chrono::steady_clock::time_point stored;
    };
    std::unordered_map<RaceId, Entry> entries;
    std::deque<RaceId> order;  // oldest first; evicted in insertion order
    std::size_t bytes = 0;
  };
  Shard& shardOf(RaceId id) { return shards_[static_cast<std::size_t>(id) % kShards]; }

  std::size_t shardCapacity_;
  std::chrono::steady_clock::duration maxAge_;
  std::array<Shard, kShards> shards_;
};

}  // namespace dh::server

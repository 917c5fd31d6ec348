#pragma once
// Recordings recently downloaded, kept in memory. A stored recording never changes (a new
// upload gets a new race id), so an entry stays right until its race is replaced.
#include <array>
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
  explicit RecordingCache(std::size_t capacityBytes) : shardCapacity_(capacityBytes / kShards) {}

  std::shared_ptr<const std::string> find(RaceId id);
  void insert(RaceId id, std::shared_ptr<const std::string> bytes);
  void erase(RaceId id);

 private:
  static constexpr std::size_t kShards = 16;  // so the worker threads rarely wait for each other
  struct Shard {
    std::mutex mutex;
    std::unordered_map<RaceId, std::shared_ptr<const std::string>> entries;
    std::deque<RaceId> order;  // oldest first; evicted in insertion order
    std::size_t bytes = 0;
  };
  Shard& shardOf(RaceId id) { return shards_[static_cast<std::size_t>(id) % kShards]; }

  std::size_t shardCapacity_;
  std::array<Shard, kShards> shards_;
};

}  // namespace dh::server

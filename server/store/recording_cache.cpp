#include "server/store/recording_cache.hpp"

namespace dh::server {

std::shared_ptr<const std::string> RecordingCache::find(RaceId id) {
  Shard& shard = shardOf(id);
  std::lock_guard lock(shard.mutex);
  const auto found = shard.entries.find(id);
  return found == shard.entries.end() ? nullptr : found->second;
}

void RecordingCache::insert(RaceId id, std::shared_ptr<const std::string> bytes) {
  if (!bytes || bytes->size() > shardCapacity_) return;
  Shard& shard = shardOf(id);
  std::lock_guard lock(shard.mutex);
  if (shard.entries.count(id)) return;
  shard.bytes += bytes->size();
  shard.entries.emplace(id, std::move(bytes));
  shard.order.push_back(id);
  while (shard.bytes > shardCapacity_ && !shard.order.empty()) {
    const RaceId oldest = shard.order.front();
    shard.order.pop_front();
    const auto found = shard.entries.find(oldest);
    if (found == shard.entries.end()) continue;  // erased before
    shard.bytes -= found->second->size();
    shard.entries.erase(found);
  }
}

void RecordingCache::erase(RaceId id) {
  Shard& shard = shardOf(id);
  std::lock_guard lock(shard.mutex);
  const auto found = shard.entries.find(id);
  if (found == shard.entries.end()) return;
  shard.bytes -= found->second->size();
  shard.entries.erase(found);
}

}  // namespace dh::server

#include "server/store/recording_cache.hpp"

namespace dh::server {

std::optional<RaceStore::Recording> RecordingCache::find(RaceId id) {
  Shard& shard = shardOf(id);
  {
    std::shared_lock lock(shard.mutex);
    const auto found = shard.entries.find(id);
    if (found == shard.entries.end()) return std::nullopt;
    if (std::chrono::steady_clock::now() - found->second.stored <= maxAge_) return found->second.ready;
  }
  erase(id);  // too old: read again (its place in `order` is skipped when it comes up)
  return std::nullopt;
}

RaceStore::Recording RecordingCache::keep(RaceId id, std::string_view recording) {
  std::string block;
  if (head_) block = head_(recording.size());
  const std::size_t head = block.size();
  block.append(recording);
  RaceStore::Recording ready{true, std::make_shared<const std::string>(std::move(block)), head};
  insert(id, ready);
  return ready;
}

void RecordingCache::insert(RaceId id, const RaceStore::Recording& ready) {
  const std::size_t size = ready.bytes->size();
  if (size > shardCapacity_) return;
  Shard& shard = shardOf(id);
  std::unique_lock lock(shard.mutex);
  if (shard.entries.count(id)) return;
  shard.bytes += size;
  shard.entries.emplace(id, Shard::Entry{ready, std::chrono::steady_clock::now()});
  shard.order.push_back(id);
  // Erased and expired entries leave their ids in `order`; drop those now and then so the
  // queue stays the size of the cache.
  if (shard.order.size() > 2 * shard.entries.size() + 64) {
    std::erase_if(shard.order, [&](RaceId queued) { return !shard.entries.count(queued); });
  }
  while (shard.bytes > shardCapacity_ && !shard.order.empty()) {
    const RaceId oldest = shard.order.front();
    shard.order.pop_front();
    const auto found = shard.entries.find(oldest);
    if (found == shard.entries.end()) continue;  // erased before
    shard.bytes -= found->second.ready.bytes->size();
    shard.entries.erase(found);
  }
}

void RecordingCache::erase(RaceId id) {
  Shard& shard = shardOf(id);
  std::unique_lock lock(shard.mutex);
  const auto found = shard.entries.find(id);
  if (found == shard.entries.end()) return;
  shard.bytes -= found->second.ready.bytes->size();
  shard.entries.erase(found);
}

}  // namespace dh::server

#include "server/store/list_pages.hpp"

namespace dh::server {

std::optional<RacePage> ListPages::find(const std::string& key, Ticket& ticket) {
  ticket = verified();
  if (!ticket.keep) return std::nullopt;
  Shard& shard = shardOf(key);
  std::lock_guard lock(shard.mutex);
  const auto found = shard.pages.find(key);
  if (found == shard.pages.end()) return std::nullopt;
  return found->second;
}

void ListPages::keep(const std::string& key, const RacePage& page, Ticket ticket) {
  if (!ticket.keep) return;
  Shard& shard = shardOf(key);
  std::lock_guard lock(shard.mutex);
  // Under the shard's lock: forget() moves the generation before it empties the shards, so a
  // page read before a change is either refused here or emptied out after.
  if (ticket.generation != generation_.load()) return;
  // Keys come from players (page numbers, names searched): a full shard starts again.
  if (shard.pages.size() >= mostPerShard_) shard.pages.clear();
  shard.pages.insert_or_assign(key, page);
}

void ListPages::forget() {
  generation_.fetch_add(1);
  for (Shard& shard : shards_) {
    std::lock_guard lock(shard.mutex);
    shard.pages.clear();
  }
}

ListPages::Ticket ListPages::verified() {
  const auto due = [&](Clock::time_point now) {
    return now - Clock::time_point(Clock::duration(checkedAt_.load())) >= checkEvery_;
  };
  if (!due(Clock::now())) return {true, generation_.load()};
  // One thread looks; the others read the database meanwhile and keep nothing.
  std::unique_lock lock(checking_, std::try_to_lock);
  if (!lock.owns_lock()) return {};
  const auto started = Clock::now();
  if (!due(started)) return {true, generation_.load()};
  auto mark = mark_();
  if (!mark) {
    forget();
    lastMark_.reset();
    return {};
  }
  if (mark != lastMark_) forget();
  lastMark_ = std::move(mark);
  // What was committed before the look began is in the pages from now on.
  checkedAt_.store(started.time_since_epoch().count());
  return {true, generation_.load()};
}

}  // namespace dh::server

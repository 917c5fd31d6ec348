#include "server/store/list_pages.hpp"

namespace dh::server {

std::optional<RacePage> ListPages::find(const std::string& key, Ticket& ticket) {
  ticket = verified();
  if (!ticket.keep) return std::nullopt;
  ticket.began = reads_.fetch_add(1) + 1;
  Shard& shard = shardOf(key);
  std::lock_guard lock(shard.mutex);
  const auto found = shard.pages.find(key);
  if (found == shard.pages.end()) return std::nullopt;
  return found->second.page;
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
  Kept& kept = shard.pages[key];
  if (kept.began > ticket.began) return;
  kept = {ticket.began, page};
}

std::optional<RacePage> ListPages::readOnce(const std::string& key, const Ticket& ticket,
                                            const std::function<std::optional<RacePage>()>& read) {
  if (!ticket.keep) return read();
  std::promise<std::optional<RacePage>> mine;
  {
    std::unique_lock lock(readingMutex_);
    const auto found = reading_.find(key);
    if (found != reading_.end() && found->second.generation == ticket.generation) {
      auto shared = found->second.page;
      lock.unlock();
      readsShared_.fetch_add(1);
      return shared.get();
    }
    reading_.insert_or_assign(key, Reading{ticket.generation, ticket.began, mine.get_future().share()});
  }
  const auto done = [&](const std::optional<RacePage>& page) {
    mine.set_value(page);  // the others waiting get what this read got, a failure too
    std::lock_guard lock(readingMutex_);
    if (const auto found = reading_.find(key); found != reading_.end() && found->second.began == ticket.began)
      reading_.erase(found);
  };
  try {
    auto page = read();
    done(page);
    return page;
  } catch (...) {
    done(std::nullopt);
    throw;
  }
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
  // One thread looks; the others go on with the pages as of the last look meanwhile (kept at
  // most a look ago, so still within the promise), and what they read is kept only when the
  // look finds no change (a change moves the generation).
  std::unique_lock lock(checking_, std::try_to_lock);
  if (!lock.owns_lock()) return {true, generation_.load()};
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

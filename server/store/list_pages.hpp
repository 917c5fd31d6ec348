#pragma once
// Pages of the race lists and searches kept ready, so that the pages every player asks for (a
// track's first pages, a popular name) cost a lookup instead of a query. They stay right this
// way: a write through this process forgets them all at once, and every `checkEvery` the
// database's change mark (a value that moves whenever a change the lists show was committed,
// by any process) is read; when it moved, they are forgotten too. So what another instance stored shows here
// within `checkEvery` and the time the look takes. A page read from the database while either
// happened is not kept (each read carries the generation it began in).
// A page read while the mark could not be read is not kept either.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/store/race_store.hpp"

namespace dh::server {

class ListPages {
 public:
  using Clock = std::chrono::steady_clock;
  // The database's change mark, or nullopt when it could not be read.
  using ChangeMark = std::function<std::optional<std::string>()>;

  ListPages(ChangeMark mark, Clock::duration checkEvery, std::size_t mostPages)
      : mark_(std::move(mark)), checkEvery_(checkEvery), mostPerShard_(mostPages / kShards + 1) {}

  // Whether a page read now may be kept, and from which generation of the pages.
  struct Ticket {
    bool keep = false;
    std::uint64_t generation = 0;
    std::uint64_t began = 0;  // the order in which the reads began
  };

  // The kept page of `key`, or nullopt with `ticket` saying what to do with the page read instead.
  std::optional<RacePage> find(const std::string& key, Ticket& ticket);
  void keep(const std::string& key, const RacePage& page, Ticket ticket);
  // Reads `key` with `read`, unless another thread is reading it already in the same generation:
  // then waits for that read and takes its page, so players asking for one new page at once
  // cost one read of the database. `ticket` is the one find() gave.
  std::optional<RacePage> readOnce(const std::string& key, const Ticket& ticket,
                                   const std::function<std::optional<RacePage>()>& read);
  // How many times a player's page came from another's read (for the tests).
  std::uint64_t readsShared() const { return readsShared_.load(); }
  // Forgets every page: this process wrote something that may change them.
  void forget();

 private:
  static constexpr std::size_t kShards = 16;  // so the connections' threads rarely wait for each other
  // Two players asking for a page at once both read it, and a change may be committed between
  // the two reads: the page of the read that began last is the one kept, so that a page never
  // goes back to what it showed before.
  struct Kept {
    std::uint64_t began = 0;
    RacePage page;
  };
  struct Shard {
    std::mutex mutex;
    std::unordered_map<std::string, Kept> pages;
  };
  Shard& shardOf(const std::string& key) { return shards_[std::hash<std::string>{}(key) % kShards]; }
  // Looks at the change mark when it is due; the ticket of a read that begins now.
  Ticket verified();

  struct Reading {
    std::uint64_t generation = 0;
    std::uint64_t began = 0;
    std::shared_future<std::optional<RacePage>> page;
  };

  ChangeMark mark_;
  const Clock::duration checkEvery_;
  const std::size_t mostPerShard_;
  std::atomic<std::uint64_t> generation_{1};
  std::atomic<std::uint64_t> reads_{0};
  // When the last look began; long enough ago at the start that the first read looks.
  std::atomic<Clock::rep> checkedAt_{(Clock::now() - std::chrono::hours(1)).time_since_epoch().count()};
  std::mutex checking_;
  std::optional<std::string> lastMark_;  // under checking_
  std::array<Shard, kShards> shards_;
  std::mutex readingMutex_;
  std::unordered_map<std::string, Reading> reading_;  // under readingMutex_
  std::atomic<std::uint64_t> readsShared_{0};
};

}  // namespace dh::server

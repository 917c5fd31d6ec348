// The kept pages of the race lists on their own, with a change mark the test moves: what is
// kept, when it is forgotten, and which of two reads at once is kept.
#include "server/store/list_pages.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <utility>
#include <vector>

namespace dh::server {
namespace {

RacePage pageOf(long total) {
  return RacePage{total, {}};
}

// Every find looks at the mark (no time between looks).
struct MarkedPages {
  std::optional<std::string> mark = "1";
  std::function<void()> duringLook;  // runs inside the next look, when set
  ListPages pages{[this]() -> std::optional<std::string> {
                    if (auto look = std::exchange(duringLook, nullptr)) look();
                    return mark;
                  },
                  std::chrono::milliseconds(0), 64};

  std::optional<long> found(const std::string& key) {
    ListPages::Ticket ticket;
    const auto page = pages.find(key, ticket);
    return page ? std::optional<long>(page->total) : std::nullopt;
  }
  // Reads `key` (the database giving `total`) the way the store does: a miss is kept.
  void read(const std::string& key, long total) {
    ListPages::Ticket ticket;
    if (!pages.find(key, ticket)) pages.keep(key, pageOf(total), ticket);
  }
};

TEST(ListPages, AKeptPageIsFoundUntilTheMarkMovesOrThisProcessWrites) {
  MarkedPages kept;
  kept.read("t1", 7);
  EXPECT_EQ(kept.found("t1"), 7);
  EXPECT_EQ(kept.found("t2"), std::nullopt);
  kept.mark = "2";  // another instance stored something
  EXPECT_EQ(kept.found("t1"), std::nullopt);
  kept.read("t1", 8);
  EXPECT_EQ(kept.found("t1"), 8);
  kept.pages.forget();  // this process stored something
  EXPECT_EQ(kept.found("t1"), std::nullopt);
}

TEST(ListPages, NothingIsKeptWhileTheMarkCannotBeRead) {
  MarkedPages kept;
  kept.read("t1", 7);
  kept.mark.reset();
  EXPECT_EQ(kept.found("t1"), std::nullopt);
  kept.read("t1", 8);
  EXPECT_EQ(kept.found("t1"), std::nullopt);
  kept.mark = "1";
  kept.read("t1", 9);
  EXPECT_EQ(kept.found("t1"), 9);
}

TEST(ListPages, APageReadAcrossAChangeIsNotKept) {
  for (const bool byMark : {true, false}) {
    SCOPED_TRACE(byMark ? "the mark moved" : "this process wrote");
    MarkedPages kept;
    ListPages::Ticket ticket;
    ASSERT_FALSE(kept.pages.find("t1", ticket));
    // the read is under way when the change comes
    if (byMark) {
      kept.mark = "2";
      kept.found("t2");  // the next look
    } else {
      kept.pages.forget();
    }
    kept.pages.keep("t1", pageOf(7), ticket);
    EXPECT_EQ(kept.found("t1"), std::nullopt);
  }
}

TEST(ListPages, OfTwoReadsAtOnceTheOneThatBeganLastIsKept) {
  for (const bool laterKeptFirst : {true, false}) {
    SCOPED_TRACE(laterKeptFirst ? "the later read ends first" : "the earlier read ends first");
    MarkedPages kept;
    ListPages::Ticket earlier, later;
    ASSERT_FALSE(kept.pages.find("t1", earlier));
    ASSERT_FALSE(kept.pages.find("t1", later));
    if (laterKeptFirst) {
      kept.pages.keep("t1", pageOf(8), later);
      kept.pages.keep("t1", pageOf(7), earlier);
    } else {
      kept.pages.keep("t1", pageOf(7), earlier);
      kept.pages.keep("t1", pageOf(8), later);
    }
    EXPECT_EQ(kept.found("t1"), 8);
  }
}

// While one thread reads the mark, the others are served the pages of the last look; when the
// look then finds the mark moved, what they read meanwhile is not kept.
TEST(ListPages, OthersAreServedDuringALookAndTheLookDecidesWhatTheyKeep) {
  MarkedPages kept;
  kept.read("t1", 7);
  std::optional<long> servedMeanwhile;
  ListPages::Ticket readMeanwhile;
  kept.duringLook = [&] {
    std::async(std::launch::async, [&] {
      servedMeanwhile = kept.found("t1");
      kept.pages.find("t2", readMeanwhile);
    }).get();
    kept.mark = "2";
  };
  EXPECT_EQ(kept.found("t3"), std::nullopt);
  EXPECT_EQ(servedMeanwhile, 7);
  kept.pages.keep("t2", pageOf(5), readMeanwhile);
  EXPECT_EQ(kept.found("t2"), std::nullopt);
  EXPECT_EQ(kept.found("t1"), std::nullopt);
}

// Waits (a while at most) for `holds`; whether it came.
template <class Holds>
bool within10s(Holds holds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!holds())
    if (std::chrono::steady_clock::now() > until) return false;
  return true;
}

// Players asking for one new page at once cost one read, and all get its page; a player who
// asks after this process wrote something does not take a read begun before it.
TEST(ListPages, APageAskedByManyAtOnceIsReadOnceButNotAcrossAWrite) {
  MarkedPages kept;
  std::atomic<int> reads{0};
  const auto ask = [&](long total, const std::function<void()>& whileReading) {
    ListPages::Ticket ticket;
    EXPECT_FALSE(kept.pages.find("t1", ticket));
    return kept.pages.readOnce("t1", ticket, [&]() -> std::optional<RacePage> {
      ++reads;
      whileReading();
      return pageOf(total);
    });
  };
  std::vector<std::future<std::optional<RacePage>>> others;
  const auto first = ask(7, [&] {
    for (int i = 0; i < 3; ++i)
      others.push_back(std::async(std::launch::async, [&] { return ask(8, [] {}); }));
    EXPECT_TRUE(within10s([&] { return kept.pages.readsShared() == 3; }));
  });
  ASSERT_TRUE(first);
  EXPECT_EQ(first->total, 7);
  for (auto& other : others) {
    const auto page = other.get();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->total, 7);
  }
  EXPECT_EQ(reads, 1);

  // (the later one is waited for outside the read: were it waiting for the read, it ends with it)
  std::future<std::optional<RacePage>> later;
  ask(7, [&] {
    kept.pages.forget();
    later = std::async(std::launch::async, [&] { return ask(9, [] {}); });
    EXPECT_EQ(later.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "waited for the old read";
  });
  const auto afterWrite = later.get();
  ASSERT_TRUE(afterWrite);
  EXPECT_EQ(afterWrite->total, 9);
  EXPECT_EQ(reads, 3);
}

}  // namespace
}  // namespace dh::server

// The connection slots on their own: which connection is asked to make room when every slot is
// taken, the per-address cap, and how many threads of each kind a number of cores gets.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "server/http/thread_counts.hpp"
#include "server/limits/connection_limits.hpp"
#include "server/options.hpp"

namespace dh::server {
namespace {

struct Connection final : Reclaimable {
  void reclaim() override { ++reclaims; }
  int reclaims = 0;
};

struct Held {
  std::shared_ptr<Connection> connection = std::make_shared<Connection>();
  std::unique_ptr<ConnectionLimits::Slot> slot;
};

ClientAddress address(int last) {
  return *ClientAddress::parse("192.0.2." + std::to_string(last));
}

// Admits one connection and attaches it, as the server does.
ConnectionLimits::Admission admitInto(ConnectionLimits& limits, Held& held, int from, bool exempt = false) {
  const auto admission = limits.admit(address(from), exempt, held.slot);
  if (held.slot) held.slot->attach(held.connection);
  return admission;
}

// Marks idle with a clock step between, so that the order is the order of the calls.
void idleInTurn(std::vector<Held>& held, std::initializer_list<int> order) {
  for (const int i : order) {
    std::this_thread::sleep_for(std::chrono::microseconds(2));
    held[i].slot->markIdle();
  }
}

TEST(ConnectionSlots, TheLongestIdleMakesRoomOnceAndBusyOnesNever) {
  ConnectionLimits limits({4, 0});
  std::vector<Held> held(4);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(admitInto(limits, held[i], i), ConnectionLimits::Admission::Admitted);

  Held extra;
  EXPECT_EQ(admitInto(limits, extra, 9), ConnectionLimits::Admission::Full) << "none idle";

  idleInTurn(held, {2, 0, 3});
  held[2].slot->markBusy();  // woke for a request: no longer the one to go
  std::vector<Held> newcomers(4);
  EXPECT_EQ(admitInto(limits, newcomers[0], 10), ConnectionLimits::Admission::Admitted);
  EXPECT_EQ(admitInto(limits, newcomers[1], 11), ConnectionLimits::Admission::Admitted);
  EXPECT_EQ(admitInto(limits, newcomers[2], 12), ConnectionLimits::Admission::Full) << "1 and 2 are busy";
  const std::vector<int> reclaims{held[0].connection->reclaims, held[1].connection->reclaims,
                                  held[2].connection->reclaims, held[3].connection->reclaims};
  EXPECT_EQ(reclaims, (std::vector<int>{1, 0, 0, 1}));

  // A reclaimed connection that turns idle again is not asked twice; once it is gone its
  // place counts as free.
  held[0].slot->markIdle();
  EXPECT_EQ(admitInto(limits, newcomers[2], 12), ConnectionLimits::Admission::Full);
  EXPECT_EQ(held[0].connection->reclaims, 1);
  held[0].slot.reset();
  held[3].slot.reset();
  EXPECT_EQ(limits.open(), 4u);
  EXPECT_EQ(admitInto(limits, newcomers[3], 13), ConnectionLimits::Admission::Full) << "4 open of 4";
  held[1].slot.reset();
  EXPECT_EQ(admitInto(limits, newcomers[3], 13), ConnectionLimits::Admission::Admitted);
}

TEST(ConnectionSlots, AtMostSixteenAskedToCloseAtOnce) {
  ConnectionLimits limits({20, 0});
  std::vector<Held> held(20);
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(admitInto(limits, held[i], i), ConnectionLimits::Admission::Admitted);
    held[i].slot->markIdle();
  }
  std::vector<Held> newcomers(17);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(admitInto(limits, newcomers[i], 100), ConnectionLimits::Admission::Admitted) << i;
  EXPECT_EQ(admitInto(limits, newcomers[16], 100), ConnectionLimits::Admission::Full);
  held[0].slot.reset();  // one of the sixteen has gone
  EXPECT_EQ(admitInto(limits, newcomers[16], 100), ConnectionLimits::Admission::Admitted);
}

TEST(ConnectionSlots, PerAddressCapFreedWhenAConnectionGoesAndFrontsExempt) {
  ConnectionLimits limits({100, 2});
  std::vector<Held> held(5);
  EXPECT_EQ(admitInto(limits, held[0], 1), ConnectionLimits::Admission::Admitted);
  EXPECT_EQ(admitInto(limits, held[1], 1), ConnectionLimits::Admission::Admitted);
  EXPECT_EQ(admitInto(limits, held[2], 1), ConnectionLimits::Admission::OverAddressCap);
  EXPECT_EQ(admitInto(limits, held[2], 2), ConnectionLimits::Admission::Admitted) << "another address";
  EXPECT_EQ(admitInto(limits, held[3], 1, true), ConnectionLimits::Admission::Admitted) << "a trusted front";
  held[0].slot.reset();
  EXPECT_EQ(admitInto(limits, held[4], 1), ConnectionLimits::Admission::Admitted);
}

// Many connections turning idle and busy on their own threads while new ones keep coming at
// full: every slot stays counted (the sanitizer builds look at the rest).
TEST(ConnectionSlots, IdleAndBusyOnTheirThreadsWhileNewOnesComeAtFull) {
  constexpr int kHeld = 64;
  ConnectionLimits limits({kHeld, 0});
  std::vector<Held> held(kHeld);
  for (int i = 0; i < kHeld; ++i)
    ASSERT_EQ(admitInto(limits, held[i], i % 200), ConnectionLimits::Admission::Admitted);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&held, t] {
      for (int round = 0; round < 2000; ++round)
        for (int i = t; i < kHeld; i += 4) {
          held[i].slot->markIdle();
          if (round % 3 != 0) held[i].slot->markBusy();
        }
    });
  int admitted = 0;
  std::vector<Held> newcomers(16);
  for (auto& newcomer : newcomers)
    if (admitInto(limits, newcomer, 250) == ConnectionLimits::Admission::Admitted) ++admitted;
  for (auto& thread : threads) thread.join();
  int reclaimed = 0;
  for (const auto& h : held) reclaimed += h.connection->reclaims;
  EXPECT_EQ(reclaimed, admitted) << "one connection asked for each one let in at full";
  EXPECT_EQ(limits.open(), static_cast<std::size_t>(kHeld + admitted));
  held.clear();
  newcomers.clear();
  EXPECT_EQ(limits.open(), 0u);
}

TEST(ThreadCounts, FromTheCoresOrAsAsked) {
  struct Case {
    int cores, ioAsked, workersAsked;
    ThreadCounts expected;
  };
  const Case cases[] = {
      {1, 0, 0, {2, 2, 2}},    {2, 0, 0, {2, 2, 2}},  {4, 0, 0, {2, 4, 2}}, {15, 0, 0, {7, 15, 7}},
      {64, 0, 0, {16, 16, 8}}, {15, 3, 5, {3, 5, 7}}, {0, 0, 0, {2, 2, 2}},
  };
  for (const auto& c : cases) {
    const ThreadCounts counts = threadCounts(c.cores, c.ioAsked, c.workersAsked);
    EXPECT_EQ(counts.io, c.expected.io) << c.cores << " cores";
    EXPECT_EQ(counts.workers, c.expected.workers) << c.cores << " cores";
    EXPECT_EQ(counts.readers, c.expected.readers) << c.cores << " cores";
  }
  EXPECT_GE(usableCores(), 1);
}

TEST(ThreadCounts, TheCommandLineSetsEachPoolApart) {
  std::string error;
  const auto options = parseOptions({"--db", "x.db", "--io-threads", "3", "--threads", "5"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->ioThreads, 3);
  EXPECT_EQ(options->workerThreads, 5);
  const auto chosen = parseOptions({"--db", "x.db"}, error);
  ASSERT_TRUE(chosen) << error;
  EXPECT_EQ(chosen->ioThreads, 0) << "chosen from the cores";
  for (const std::string flag : {"--io-threads", "--threads"})
    for (const char* wrong : {"0", "257", "two", "-1"}) {
      EXPECT_FALSE(parseOptions({"--db", "x.db", flag, wrong}, error)) << flag << ' ' << wrong;
      EXPECT_EQ(error.rfind(flag + " wants", 0), 0u) << error;
    }
}

}  // namespace
}  // namespace dh::server

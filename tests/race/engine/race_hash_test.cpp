#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

#include "tests/race/race_runner.hpp"

// Seeded races hashed step by step: every car's position and heading after every step, and
// the player's velocity. The expected hashes were taken from the desktop build; the browser
// build runs this same test under node, so the two agree to the bit or this fails. A change of
// the race's numbers changes them: raise kEngineVersion and take them again.
using namespace dh::race;
using dh::race::testing::RaceRunner;
using dh::race::testing::RunOptions;

namespace {

struct Hash {
  std::uint64_t value = 14695981039346656037ull;  // FNV-1a
  void add(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    for (int i = 0; i < 8; ++i) {
      value ^= (bits >> (8 * i)) & 0xFF;
      value *= 1099511628211ull;
    }
  }
};

std::uint64_t hashOfRace(const RunOptions& o, const std::set<int>& pauses) {
  RaceRunner runner(o);
  Hash h;
  runner.runThrough(pauses, 30, [&h](RaceWorld& w) {
    for (const CarBody* car :
         {static_cast<const CarBody*>(&w.player()), static_cast<const CarBody*>(&w.opponents()[0]),
          static_cast<const CarBody*>(&w.opponents()[1]), static_cast<const CarBody*>(&w.opponents()[2])}) {
      h.add(w.position(*car).x);
      h.add(w.position(*car).y);
      h.add(w.heading(*car));
    }
    h.add(w.velocity(w.player()).x);
    h.add(w.velocity(w.player()).y);
  });
  return h.value;
}

}  // namespace

TEST(RaceHash, EverySeededRaceStepsTheSameOnEveryBuild) {
  struct Case {
    int track, classIndex;
    std::uint32_t seed;
    double lane;  // 1 along the outer wall (knocks at every bend), 0 along the island
    std::set<int> pauses;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {1, 4, 1, 0.42, {}, 0x968cb52ce99ec864ull},   {2, 1, 2, 1.0, {200}, 0x7145d94aa10d85b0ull},
      {3, 2, 3, 0.0, {}, 0x6d05759ed4d189caull},    {4, 3, 4, 0.9, {400, 401}, 0x22eeac007b6ff07full},
      {5, 4, 5, 1.0, {}, 0x8cf3c7e14a38d110ull},    {6, 1, 6, 0.42, {}, 0x6bb2b054a35e06a5ull},
      {7, 2, 7, 1.0, {170}, 0xda6525b404b26eddull}, {8, 3, 8, 0.1, {}, 0x6703b0abff8d4e62ull},
      {9, 4, 9, 0.8, {}, 0xfed9ae74af3a6ba3ull},    {10, 1, 10, 1.0, {600}, 0xa27d30e7b6ac26ddull},
  };
  for (const Case& c : cases) {
    RunOptions o;
    o.track = c.track;
    o.carClass = &carClassByIndex(c.classIndex);
    o.seed = c.seed;
    o.laps = 2;
    o.lane = c.lane;
    o.reach = c.lane > 0.7 ? 0.4 : 1;
    const std::uint64_t hash = hashOfRace(o, c.pauses);
    EXPECT_EQ(hash, c.expected) << "track " << c.track << ": 0x" << std::hex << hash << "ull";
  }
}

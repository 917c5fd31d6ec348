#pragma once
// The race's own random numbers, the same on every build: a PCG32 generator (a 64-bit linear
// congruential state, output by xorshift and a data-dependent rotation) and a whole-number draw
// by rejection, both plain integer arithmetic. The standard library's distributions are not
// used: libstdc++ and libc++ turn the same engine's output into different numbers.
#include <cstdint>
#include <functional>

namespace dh::race {

// Uniform whole numbers from lo to hi inclusive.
using RandomInt = std::function<int(int lo, int hi)>;

class RaceRandom {
 public:
  // `stream` picks one of 2^63 independent sequences of the same seed.
  explicit RaceRandom(std::uint64_t seed, std::uint64_t stream = 0);
  std::uint32_t next();
  // lo to hi inclusive, each equally likely; lo when hi < lo.
  int between(int lo, int hi);
  // This generator as a RandomInt (it must outlive the function).
  RandomInt asRandomInt() {
    return [this](int lo, int hi) { return between(lo, hi); };
  }

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 1;
};

// The sequences of one race's seed: the grid and the opponents' upgrades, then the draws made
// while the race runs.
inline constexpr std::uint64_t kFieldStream = 1;
inline constexpr std::uint64_t kRaceStream = 2;

}  // namespace dh::race

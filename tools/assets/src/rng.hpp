// A small pseudo-random source for textures and sound (xorshift64): the same numbers on every
// machine and every run, unlike the standard distributions.
#pragma once

#include <cstdint>

namespace dh::assets {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  std::uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
  // Uniform in [-1, 1).
  double bipolar() { return unit() * 2 - 1; }

 private:
  std::uint64_t state_;
};

}  // namespace dh::assets

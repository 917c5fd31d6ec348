/*
 * Advances a 64-bit state and scrambles each old state into 32 bits, from which ranged draws are
 * taken.
 */
#include "race/engine/race_random.hpp"

namespace dh::race {

RaceRandom::RaceRandom(std::uint64_t seed, std::uint64_t stream) : increment_(stream << 1u | 1u) {
  next();
  state_ += seed;
  next();
}

std::uint32_t RaceRandom::next() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  // The mask keeps the left shift valid at rotation 0, where a shift by 32 would be undefined.
  return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
}

int RaceRandom::between(int lo, int hi) {
  if (hi <= lo) return lo;
  // For 1 to 6 the range is 6 and the limit 4294967292, so the four highest draws are repeated.
  const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  // draws at or above the last whole multiple of the range would favour the low numbers
  const std::uint64_t limit = (std::uint64_t{1} << 32) - (std::uint64_t{1} << 32) % range;
  std::uint64_t draw = next();
  while (draw >= limit) draw = next();
  return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(draw % range));
}

}  // namespace dh::race

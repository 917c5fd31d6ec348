#include "server/service/system_random.hpp"

#include <sys/random.h>

namespace dh::server {
namespace {

std::uint64_t randomBits() {
  std::uint64_t bits = 0;
  while (getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits)) {
  }
  return bits;
}

}  // namespace

std::uint64_t systemRandomBelow(std::uint64_t span) {
  // 2^64 is not a multiple of the span; draw again in the short top range so all are equally likely.
  const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  std::uint64_t bits = randomBits();
  while (bits >= limit) bits = randomBits();
  return bits % span;
}

}  // namespace dh::server

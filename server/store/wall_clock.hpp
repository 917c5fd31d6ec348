#pragma once
// The wall clock as the stores write it: whole seconds, or microseconds (the order in which
// laps were set), since 1970 UTC.
#include <chrono>
#include <cstdint>

namespace dh::server {

inline std::int64_t nowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

inline std::int64_t nowMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace dh::server

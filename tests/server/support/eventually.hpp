#pragma once
// What another process changed in the database (another instance, a moderator's command)
// shows in an instance's lists within a second, the time its kept pages may lag: polls
// `holds` until it is true or the second has passed. True when it held.
#include <chrono>
#include <thread>

namespace dh::test {

inline constexpr std::chrono::milliseconds kListsCatchUpWithin{1000};

template <class Holds>
bool eventually(Holds holds, std::chrono::milliseconds within = kListsCatchUpWithin) {
  const auto until = std::chrono::steady_clock::now() + within;
  while (!holds()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace dh::test

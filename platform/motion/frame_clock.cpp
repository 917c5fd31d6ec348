#include "platform/motion/frame_clock.hpp"

#include <algorithm>

namespace dh {

ListenerId FrameClock::add(std::vector<Entry>& list, std::function<void()> fn) {
  list.push_back({next_, std::move(fn)});
  return next_++;
}

void FrameClock::remove(std::vector<Entry>& list, ListenerId id) {
  for (auto& e : list)
    if (e.id == id) e.removed = true;
}

size_t FrameClock::frameListenerCount() const {
  return static_cast<size_t>(
      std::count_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return !e.removed; }));
}

void FrameClock::run(std::vector<Entry>& list) {
  // Listeners added during the frame start with the next one; removed ones stop at once.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    if (list[i].removed) continue;
    auto fn = list[i].fn;  // a copy: the listener may remove itself
    fn();
  }
  list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return e.removed; }), list.end());
}

}  // namespace dh

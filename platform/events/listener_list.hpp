#pragma once
// Functions told of one kind of happening (the window changed shape, the app was interrupted),
// each removable by the id it was added under. A listener may remove itself, or another,
// while they are being told; one added meanwhile is told next time.
#include <algorithm>
#include <functional>
#include <vector>

namespace dh {

class ListenerList {
 public:
  using Id = long;

  Id add(std::function<void()> fn) {
    listeners_.push_back({next_, std::move(fn)});
    return next_++;
  }
  void remove(Id id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  size_t size() const { return listeners_.size(); }

  void tell() const {
    const std::vector<Entry> told = listeners_;
    for (const Entry& e : told) {
      const bool still =
          std::any_of(listeners_.begin(), listeners_.end(), [&e](const Entry& x) { return x.id == e.id; });
      if (still) e.fn();
    }
  }

 private:
  struct Entry {
    Id id;
    std::function<void()> fn;
  };
  std::vector<Entry> listeners_;
  Id next_ = 1;
};

}  // namespace dh

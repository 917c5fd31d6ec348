#include "platform/input/input.hpp"

#include <algorithm>

namespace dh {

long Input::addTouchListener(std::function<void(const TouchEvent&)> fn) {
  touchListeners_.push_back({nextListener_, std::move(fn)});
  return nextListener_++;
}

void Input::removeTouchListener(long id) {
  touchListeners_.erase(std::remove_if(touchListeners_.begin(), touchListeners_.end(),
                                       [id](const Listener& l) { return l.id == id; }),
                        touchListeners_.end());
}

size_t Input::dispatchQueued() {
  size_t n = 0;
  while (!queue_.empty()) {
    auto event = std::move(queue_.front());
    queue_.pop_front();
    std::visit([this](const auto& e) { dispatch(e); }, event);
    ++n;
  }
  return n;
}

long Input::addKeyTaker(KeyTaker taker) {
  keyTakers_.emplace_back(nextKeyTaker_, std::move(taker));
  return nextKeyTaker_++;
}

void Input::removeKeyTaker(long id) {
  std::erase_if(keyTakers_, [id](const auto& t) { return t.first == id; });
}

void Input::dispatch(const TouchEvent& e) {
  for (Node* n : stage_.hitStack({e.x, e.y})) {
    if (n->onTouch) {
      auto handler = n->onTouch;  // the handler may remove its object
      handler(e);
      break;
    }
  }
  auto listeners = touchListeners_;
  for (auto& l : listeners) l.fn(e);
}

void Input::dispatch(const TapEvent& e) {
  for (Node* n : stage_.hitStack({e.x, e.y})) {
    if (n->onTap) {
      auto handler = n->onTap;
      handler(e);
      return;
    }
  }
}

void Input::dispatch(const KeyEvent& e) {
  // A taker may close its layer (and remove itself) while it answers.
  const auto takers = keyTakers_;
  for (auto it = takers.rbegin(); it != takers.rend(); ++it) {
    if (it->second(e)) {
      ++keysHandled_;
      return;
    }
  }
  if (navigator_.onKey(e)) return;
  if (keyHandler_ && keyHandler_(e)) ++keysHandled_;
}

}  // namespace dh

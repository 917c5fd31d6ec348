/*
 * Drains one queue of touches, taps and keys and routes each by its type. A touch goes to the
 * object holding the finger, then to the listeners; a tap goes to the topmost object with a tap
 * handler. A key passes from the newest taker to the oldest, then to the navigator and the key
 * handler, stopping at the first that accepts it.
 */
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
  // An event leaves the queue before its handlers run, so one pushed by a handler is delivered
  // within this same call.
  while (!queue_.empty()) {
    auto event = std::move(queue_.front());
    queue_.pop_front();
    std::visit([this](const auto& e) { dispatch(e); }, event);
    ++n;
  }
  return n;
}

long Input::addKeyTaker(KeyTaker taker, TakerUse use) {
  keyTakers_.push_back({nextKeyTaker_, std::move(taker), use});
  if (use == TakerUse::Playing) ++playingTakers_;
  return nextKeyTaker_++;
}

void Input::removeKeyTaker(long id) {
  std::erase_if(keyTakers_, [this, id](const Taker& t) {
    if (t.id != id) return false;
    // Counted down only when an entry is really removed, so an unknown or repeated id leaves the
    // count right.
    if (t.use == TakerUse::Playing) --playingTakers_;
    return true;
  });
}

Input::KeyTaker Input::backKeyCloses(std::function<void()> close) {
  return [close = std::move(close)](const KeyEvent& e) {
    if (e.keyName != "back" && e.keyName != "menu") return false;
    if (e.keyName == "back" && e.phase == "down") close();
    return true;
  };
}

void Input::dispatch(const TouchEvent& e) {
  Node* target = nullptr;
  if (e.phase == TouchPhase::Began) {
    for (Node* n : stage_.hitStack({e.x, e.y})) {
      if (n->onTouch) {
        target = n;
        break;
      }
    }
    // Called with nullptr too, which clears an owner left from an earlier touch with the same id.
    touchFocus_.take(e.id, target);
  } else {
    // The owner is read before the release, so the object still receives its Ended event.
    target = touchFocus_.owner(e.id);
    if (e.phase == TouchPhase::Ended) touchFocus_.release(e.id);
  }
  if (target && target->onTouch) {
    auto handler = target->onTouch;  // the handler may remove its object
    handler(e);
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
    if (it->take(e)) {
      if (it->use == TakerUse::Playing) navigator_.rest();
      ++keysHandled_;
      return;
    }
  }
  if (navigator_.onKey(e)) return;
  if (keyHandler_ && keyHandler_(e)) ++keysHandled_;
}

}  // namespace dh

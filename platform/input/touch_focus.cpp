/*
 * Keeps one owner per finger, checked at lookup rather than when objects go.
 */
#include "platform/input/touch_focus.hpp"

namespace dh {

void TouchFocus::take(int finger, Node* owner) {
  if (owner)
    owners_[finger] = {owner, owner->lifeToken()};
  else
    owners_.erase(finger);
}

Node* TouchFocus::owner(int finger) const {
  auto it = owners_.find(finger);
  // Expiry is tested first, because removed() on a destroyed node would read freed memory.
  if (it == owners_.end() || it->second.life.expired() || it->second.node->removed()) return nullptr;
  return it->second.node;
}

}  // namespace dh

#pragma once
// Touch focus, as on a phone: a finger belongs to the object that took its "began". Its moves
// and its "ended" go to that object, by finger id, wherever the finger is by then, so a
// control that a finger slid off is still released. A finger whose "began" no object took
// belongs to none.
#include <map>
#include <memory>

#include "platform/display/node.hpp"

namespace dh {

class TouchFocus {
 public:
  // The object that took the "began" of `finger` (nullptr: none took it).
  void take(int finger, Node* owner);
  // The object the finger belongs to, while it is still on the stage; nullptr otherwise.
  Node* owner(int finger) const;
  // The finger is lifted: it belongs to nothing any more.
  void release(int finger) { owners_.erase(finger); }
  size_t fingersHeld() const { return owners_.size(); }

 private:
  struct Owner {
    Node* node;
    std::weak_ptr<void> life;  // expires when the object is destroyed
  };
  std::map<int, Owner> owners_;
};

}  // namespace dh

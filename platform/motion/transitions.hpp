#pragma once
// Transitions of display-object properties over a duration, with a delay, an easing and a
// completion callback. A transition whose object is gone, or removed from the stage, is
// dropped silently.
#include <functional>
#include <optional>
#include <vector>

#include "platform/display/node.hpp"
#include "platform/motion/easing.hpp"

namespace dh {

using TransitionId = long;

// The end values; properties left empty do not change.
struct TransitionTarget {
  std::optional<float> x{}, y{}, alpha{}, xScale{}, yScale{}, rotation{};
};

struct TransitionParams {
  double timeMs = 500;
  double delayMs = 0;
  Easing easing = easing::linear;
  std::function<void()> onComplete = nullptr;
};

class Transitions {
 public:
  TransitionId to(Node& node, const TransitionTarget& target, TransitionParams params = {});
  void cancel(TransitionId id);
  void cancelAll(const Node& node);
  size_t count() const { return active_.size(); }

  void setNow(double nowMs) { now_ = nowMs; }
  // Moves every transition to nowMs. A finished one lands exactly on its end values, and
  // while its callback runs "now" is its exact end time, so a chained transition starts there.
  void update(double nowMs);

 private:
  struct Active {
    TransitionId id;
    Node* node;
    std::weak_ptr<void> life;
    TransitionTarget from, target;
    double startMs, timeMs;
    Easing easing;
    std::function<void()> onComplete;
    bool started = false;
    bool done = false;
  };
  static void apply(Active& a, double eased);
  std::vector<Active> active_;
  TransitionId next_ = 1;
  double now_ = 0;
};

}  // namespace dh

/*
 * Moves display-node properties towards target values as game time advances. Starting one only
 * queues an entry; the per-frame update steps the entries, runs the callbacks of finished ones and
 * erases what is marked done after the loop. Cancelling just sets that mark, so a callback may
 * cancel while the loop runs, and the entry is still counted until the erase.
 */
#include "platform/motion/transitions.hpp"

#include <algorithm>

namespace dh {

// A negative delay counts as none, and a null easing as linear.
TransitionId Transitions::to(Node& node, const TransitionTarget& target, TransitionParams params) {
  Active a{next_,
           &node,
           node.lifeToken(),
           {},
           target,
           now_ + std::max(0.0, params.delayMs),
           params.timeMs,
           params.easing ? params.easing : easing::linear,
           std::move(params.onComplete)};
  active_.push_back(std::move(a));
  return next_++;
}

void Transitions::cancel(TransitionId id) {
  for (auto& a : active_)
    if (a.id == id) a.done = true;
}

void Transitions::cancelAll(const Node& node) {
  for (auto& a : active_)
    if (a.node == &node) a.done = true;
}

void Transitions::apply(Active& a, double e) {
  Node& n = *a.node;
  auto lerp = [e](float from, float to) { return static_cast<float>(from + (to - from) * e); };
  if (a.target.x) n.x = lerp(*a.from.x, *a.target.x);
  if (a.target.y) n.y = lerp(*a.from.y, *a.target.y);
  if (a.target.alpha) n.alpha = lerp(*a.from.alpha, *a.target.alpha);
  if (a.target.xScale) n.xScale = lerp(*a.from.xScale, *a.target.xScale);
  if (a.target.yScale) n.yScale = lerp(*a.from.yScale, *a.target.yScale);
  if (a.target.rotation) n.rotation = lerp(*a.from.rotation, *a.target.rotation);
}

void Transitions::update(double nowMs) {
  // Index loop: callbacks may start new transitions, which must not be stepped this frame
  // beyond their start.
  for (size_t i = 0; i < active_.size(); ++i) {
    if (active_[i].done) continue;
    // The life token is tested first, since node may be dereferenced only while its object lives.
    if (active_[i].life.expired() || active_[i].node->removed()) {
      active_[i].done = true;
      continue;
    }
    if (nowMs < active_[i].startMs) continue;
    Active& a = active_[i];
    if (!a.started) {
      // The start values are read when the delay is over, as the object is then.
      a.started = true;
      a.from = {a.node->x, a.node->y, a.node->alpha, a.node->xScale, a.node->yScale, a.node->rotation};
    }
    const double p = a.timeMs <= 0 ? 1.0 : std::min(1.0, (nowMs - a.startMs) / a.timeMs);
    apply(a, p >= 1.0 ? 1.0 : a.easing(p));
    if (p >= 1.0) {
      a.done = true;
      // Moved out first, because a transition started by the callback can reallocate active_ and
      // leave a dangling. Started at 0 with a time of 100, an update at 133 runs the callback with
      // now_ at 100.
      auto cb = std::move(a.onComplete);
      if (cb) {
        now_ = active_[i].startMs + active_[i].timeMs;
        cb();
      }
    }
  }
  active_.erase(std::remove_if(active_.begin(), active_.end(), [](const Active& a) { return a.done; }),
                active_.end());
  now_ = nowMs;
}

}  // namespace dh

#pragma once
// The game's virtual clock: 30 frames a second, each advancing game time by 1000/30 ms.
// Frame listeners run in the order they were added; steppers (the physics world) run after
// all listeners of the frame.
#include <functional>
#include <vector>

namespace dh {

using ListenerId = long;

class FrameClock {
 public:
  static constexpr double kFramesPerSecond = 30;
  static constexpr double kFrameMs = 1000.0 / kFramesPerSecond;

  double now() const { return static_cast<double>(frame_) * kFrameMs; }
  long frame() const { return frame_; }
  void tick() { ++frame_; }

  ListenerId addFrameListener(std::function<void()> fn) { return add(listeners_, std::move(fn)); }
  void removeFrameListener(ListenerId id) { remove(listeners_, id); }
  ListenerId addStepper(std::function<void()> fn) { return add(steppers_, std::move(fn)); }
  void removeStepper(ListenerId id) { remove(steppers_, id); }
  size_t frameListenerCount() const;

  void runListeners() { run(listeners_); }
  void runSteppers() { run(steppers_); }

 private:
  struct Entry {
    ListenerId id;
    std::function<void()> fn;
    bool removed = false;
  };
  ListenerId add(std::vector<Entry>& list, std::function<void()> fn);
  void remove(std::vector<Entry>& list, ListenerId id);
  void run(std::vector<Entry>& list);
  std::vector<Entry> listeners_, steppers_;
  long frame_ = 0;
  ListenerId next_ = 1;
};

}  // namespace dh

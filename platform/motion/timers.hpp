#pragma once
// One-shot and repeating timers on the game's virtual clock. A timer may be tied to an
// owner's life token: when the owner is gone the timer is dropped instead of firing.
#include <functional>
#include <memory>
#include <vector>

namespace dh {

using TimerId = long;

class Timers {
 public:
  // Fires once, delayMs after now.
  TimerId after(double delayMs, std::function<void()> fn, std::weak_ptr<void> owner = {});
  // Fires every periodMs; iterations 0 means for ever.
  TimerId every(double periodMs, std::function<void()> fn, int iterations = 0,
                std::weak_ptr<void> owner = {});
  void cancel(TimerId id);
  bool pending(TimerId id) const;
  size_t count() const;

  // Runs every timer due at or before nowMs, in order of due time. While a timer's action
  // runs, "now" is its exact due time, so timers started from it chain without drift.
  void runDue(double nowMs);
  double now() const { return now_; }
  // The frame loop sets the frame's time first, so timers started by input start from it.
  void setNow(double nowMs) { now_ = nowMs; }

 private:
  struct Entry {
    TimerId id;
    double dueMs;
    double periodMs;
    int remaining;  // -1 for ever
    std::function<void()> fn;
    std::weak_ptr<void> owner;
    bool owned;
    bool cancelled = false;
  };
  TimerId add(double delayMs, double periodMs, int remaining, std::function<void()> fn,
              std::weak_ptr<void> owner);
  std::vector<Entry> entries_;
  TimerId next_ = 1;
  double now_ = 0;
};

}  // namespace dh

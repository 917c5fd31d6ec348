/*
 * Keeps timers in one list, in the order they were started, and fires the due ones from runDue().
 * Cancelling, a last firing or a lost owner found when due only marks an entry; marked entries are
 * erased after the firing loop, so actions can add or cancel timers while it runs. Each firing
 * also sets the clock that new timers count from.
 */
#include "platform/motion/timers.hpp"

#include <algorithm>

namespace dh {

namespace {
constexpr double kEpsilonMs = 1e-6;
bool ownerGone(const std::weak_ptr<void>& owner, bool owned) {
  return owned && owner.expired();
}
}  // namespace

TimerId Timers::add(double delayMs, double periodMs, int remaining, std::function<void()> fn,
                    std::weak_ptr<void> owner) {
  // A weak pointer that was never set also reads as expired, so whether there was an owner is
  // noted here; otherwise timers without one would be dropped.
  const bool owned = !owner.expired();
  entries_.push_back(
      {next_, now_ + std::max(0.0, delayMs), periodMs, remaining, std::move(fn), std::move(owner), owned});
  return next_++;
}

TimerId Timers::after(double delayMs, std::function<void()> fn, std::weak_ptr<void> owner) {
  return add(delayMs, 0, 1, std::move(fn), std::move(owner));
}

TimerId Timers::every(double periodMs, std::function<void()> fn, int iterations, std::weak_ptr<void> owner) {
  // Repeats are at least 1 ms apart: with a step of 0 an endless timer would stay due and runDue()
  // would never return.
  return add(periodMs, std::max(periodMs, 1.0), iterations > 0 ? iterations : -1, std::move(fn),
             std::move(owner));
}

void Timers::cancel(TimerId id) {
  for (auto& e : entries_)
    if (e.id == id) e.cancelled = true;
}

bool Timers::pending(TimerId id) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.id == id && !e.cancelled && !ownerGone(e.owner, e.owned);
  });
}

size_t Timers::count() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
    return !e.cancelled && !ownerGone(e.owner, e.owned);
  }));
}

void Timers::runDue(double nowMs) {
  for (;;) {
    // The earliest due timer first; ties keep the order they were started in.
    long best = -1;
    for (size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (e.cancelled || e.dueMs > nowMs + kEpsilonMs) continue;
      if (best < 0 || e.dueMs < entries_[static_cast<size_t>(best)].dueMs - kEpsilonMs)
        best = static_cast<long>(i);
    }
    if (best < 0) break;
    Entry& e = entries_[static_cast<size_t>(best)];
    // With nowMs at 133 and this timer due at 100, a 20 ms timer started by its action is due at
    // 120 and fires in this same call.
    now_ = e.dueMs;
    std::function<void()> fn = e.fn;
    const bool alive = !ownerGone(e.owner, e.owned);
    if (e.remaining > 0) --e.remaining;
    if (e.remaining == 0 || !alive) {
      e.cancelled = true;
    } else {
      e.dueMs += e.periodMs;
    }
    if (alive) fn();  // may add or cancel timers; `e` may move, so it is not used after this
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled; }),
                 entries_.end());
  now_ = nowMs;
}

}  // namespace dh

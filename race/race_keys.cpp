/*
 * Turns key events into touches on the race's controls. onKey() keeps a set of held keys per
 * control and sends a touch only when that set becomes non-empty or empty again; pressHeldAgain()
 * uses the same sets to repeat a press that did not take hold.
 */
#include "race/race_keys.hpp"

#include <algorithm>

#include "platform/input/input.hpp"

namespace dh::race {
namespace {

const RaceKey* findKey(std::string_view name) {
  const auto it =
      std::find_if(kRaceKeys.begin(), kRaceKeys.end(), [name](const RaceKey& k) { return k.key == name; });
  return it == kRaceKeys.end() ? nullptr : &*it;
}

unsigned bitOf(const RaceKey& k) {
  // The bit is the key's index in kRaceKeys, so the reference must point into that table: "up" at
  // index 6 gives 64.
  return 1u << static_cast<unsigned>(&k - kRaceKeys.data());
}

bool isPedal(Control c) {
  return c == Control::Throttle || c == Control::Brake;
}

}  // namespace

RaceKeys::RaceKeys(Input& input, const RaceControls& controls, std::function<void()> togglePause,
                   std::function<bool()> paused)
    : input_(input), controls_(controls), togglePause_(std::move(togglePause)), paused_(std::move(paused)) {
  taker_ = input_.addKeyTaker([this](const KeyEvent& e) { return onKey(e); }, Input::TakerUse::Playing);
}

RaceKeys::~RaceKeys() {
  input_.removeKeyTaker(taker_);
}

bool RaceKeys::onKey(const KeyEvent& e) {
  const bool down = e.phase == "down";
  if (std::find(kPauseKeys.begin(), kPauseKeys.end(), e.keyName) != kPauseKeys.end()) {
    if (down && !e.repeat) togglePause_();
    return true;
  }
  const RaceKey* key = findKey(e.keyName);
  if (!key) return false;
  unsigned& held = held_[static_cast<size_t>(key->control)];
  const bool holding = (held & bitOf(*key)) != 0;
  if (paused_() && !(holding && !down)) return false;  // the pause panel's keys
  // Repeats and events that change nothing are still consumed.
  if (e.repeat || holding == down) return true;
  // Returns before the key is recorded, so pressHeldAgain() never presses a pedal in layout 1.
  if (controls_.layout() == 1 && isPedal(key->control)) return true;
  const bool wasHeld = held != 0;
  // With "up" and "w" down the set is 64 + 128 = 192; releasing "w" leaves 64, and the throttle
  // stays pressed.
  held = down ? held | bitOf(*key) : held & ~bitOf(*key);
  if (!wasHeld && held != 0) press(key->control, TouchPhase::Began);
  if (wasHeld && held == 0) press(key->control, TouchPhase::Ended);
  return true;
}

void RaceKeys::pressHeldAgain() {
  if (paused_() || !controls_.active()) return;
  for (std::size_t i = 0; i < held_.size(); ++i) {
    const auto c = static_cast<Control>(i);
    if (held_[i] != 0 && !controls_.holds(c, kKeyFinger + static_cast<int>(c))) press(c, TouchPhase::Began);
  }
}

void RaceKeys::press(Control c, TouchPhase phase) {
  input_.pushTouch(controls_.touchOn(c, phase, kKeyFinger + static_cast<int>(c)));
}

}  // namespace dh::race

#pragma once
// Where a finger presses the race's touch controls, as the race's layout table places them.
#include <cstddef>

#include "race/race_controls.hpp"
#include "race/race_layout.hpp"

namespace dh::testing {

// A control's button in layout 2 or 3, on a screen from `left` to `right` whose bottom is at
// `bottom` (by default one without letterbox margins): where a thumb presses it.
inline race::layout::Place buttonOf(int layout, race::Control control, float left = 0, float right = 480,
                                    float bottom = 320) {
  namespace L = race::layout;
  const auto& xs = layout == 2 ? L::kLayout2ButtonX : L::kLayout3ButtonX;
  return {L::buttonX(xs[static_cast<std::size_t>(control)], left, right),
          L::buttonRowY(bottom) - L::kPressAbove};
}

// The pause button on the heads-up bar, on a screen without letterbox margins.
inline constexpr race::layout::Place kPauseButtonAt{race::layout::kPauseButton.x,
                                                    race::layout::kBarDrop + race::layout::kPauseButton.y};

}  // namespace dh::testing

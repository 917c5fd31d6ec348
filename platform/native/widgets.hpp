#pragma once
// Drawing pieces shared by the in-game dialogs, the advert views and the leaderboards
// view: a panel with a frame, a labelled button, wrapped text.
#include <functional>
#include <string>
#include <vector>

#include "platform/display/stage.hpp"

namespace dh::widgets {

inline constexpr Color kPanel{0.13f, 0.12f, 0.11f, 0.96f};
inline constexpr Color kPanelEdge{0.85f, 0.55f, 0.18f, 1};
inline constexpr Color kButton{0.80f, 0.42f, 0.10f, 1};
inline constexpr Color kButtonSecondary{0.32f, 0.30f, 0.28f, 1};

// A full-screen shade that takes every touch and tap, so nothing below can be reached.
Rect* modalShade(Stage& stage, Group& parent, float opacity);
// A framed panel centred at (x, y).
Rect* panel(Stage& stage, Group& parent, float x, float y, float w, float h);
// A button centred at (x, y) that calls onPress when tapped.
Group* button(Stage& stage, Group& parent, const std::string& label, float x, float y, float w, float h,
              Color fill, std::function<void()> onPress);
// Lines of at most maxWidth, broken at spaces (a word longer than the width stands on a line of
// its own).
std::vector<std::string> wrap(TextMeasure& measure, const std::string& text, const TextStyle& style,
                              float maxWidth);
std::vector<std::string> wrap(TextMeasure& measure, const std::string& text, float size, float maxWidth);

}  // namespace dh::widgets

#pragma once
// Text pieces the online screens need beyond the one-line texts of the stage: a text with line
// breaks, and a name shortened with an ellipsis to fit a cell.
#include <string>
#include <vector>

#include "platform/display/canvas.hpp"
#include "platform/display/stage.hpp"

namespace dh::online {

// One Text per line of `text` (split at "\n"), centred on (x, y) as a block. Returns the lines.
std::vector<Text*> multilineText(Stage& stage, Group& parent, const std::string& text, float x, float y,
                                 float size, Anchor anchor = Anchor::Centre, Color color = colors::white);

// `text` as it fits in maxWidth at that size: whole when it fits, otherwise cut at a character
// boundary and ended with "...".
std::string fitText(TextMeasure& measure, const std::string& text, float size, float maxWidth);
std::string fitText(TextMeasure& measure, const std::string& text, const TextStyle& style, float maxWidth);

}  // namespace dh::online

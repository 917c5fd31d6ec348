#pragma once
// Text pieces the online screens need beyond the one-line texts of the stage: a text with line
// breaks.
#include <string>
#include <vector>

#include "platform/display/canvas.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/text_fit.hpp"

namespace dh::online {

// One Text per line of `text` (split at "\n"), centred on (x, y) as a block. Returns the lines.
std::vector<Text*> multilineText(Stage& stage, Group& parent, const std::string& text, float x, float y,
                                 float size, Anchor anchor = Anchor::Centre, Color color = colors::white);

// Names shortened to fit a cell: fitText of platform/display/text_fit.hpp.
using dh::fitText;

}  // namespace dh::online

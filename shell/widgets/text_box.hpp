#pragma once
// A few lines of text wrapped to a box, as the final screen's closing words need: the system
// font draws one line per text object, so the words are measured and broken here.
#include <string>
#include <vector>

#include "platform/display/stage.hpp"

namespace dh::widgets {

struct TextBoxDef {
  Point centre;
  float width = 0;
  float height = 0;
  float size = 14;
  float lineHeight = 17;
  Color color = colors::white;
};
// The lines centred in the box, top to bottom; returns their text objects.
std::vector<Text*> textBox(Stage& stage, Group& parent, const std::string& text, const TextBoxDef& def);

}  // namespace dh::widgets

#include "shell/widgets/text_box.hpp"

#include "platform/native/widgets.hpp"

namespace dh::widgets {

std::vector<Text*> textBox(Stage& stage, Group& parent, const std::string& text, const TextBoxDef& def) {
  const TextStyle style{.size = def.size, .color = def.color, .bold = false};
  const std::vector<std::string> lines = widgets::wrap(stage.textMeasure(), text, style, def.width);
  // The block is centred in the box; a text too long for it runs over evenly at both ends.
  const float blockHeight = def.lineHeight * static_cast<float>(lines.size());
  float y = def.centre.y - blockHeight / 2 + def.lineHeight / 2;
  std::vector<Text*> shown;
  for (const std::string& line : lines) {
    shown.push_back(stage.newText(parent, line, def.centre.x, y, def.size, Anchor::Centre, def.color));
    y += def.lineHeight;
  }
  return shown;
}

}  // namespace dh::widgets

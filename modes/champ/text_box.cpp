/*
 * Wraps text greedily by measured width and lays the lines out as a centred block. textBox
 * measures and draws with the same size, then returns the text objects from top to bottom, an
 * empty list when there are no words.
 */
#include "modes/champ/text_box.hpp"

#include <sstream>

namespace dh::champ {

std::vector<std::string> wrapWords(TextMeasure& measure, const std::string& text, const TextStyle& style,
                                   float width) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word, line;
  while (words >> word) {
    const std::string longer = line.empty() ? word : line + " " + word;
    // A word wider than the box gets a line of its own and overflows; without the empty check, a
    // blank line would precede it.
    if (!line.empty() && measure.measure(longer, style).x > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<Text*> textBox(Stage& stage, Group& parent, const std::string& text, const TextBoxDef& def) {
  const TextStyle style{.size = def.size, .color = def.color, .bold = false};
  const std::vector<std::string> lines = wrapWords(stage.textMeasure(), text, style, def.width);
  // The block is centred in the box; a text too long for it runs over evenly at both ends.
  const float blockHeight = def.lineHeight * static_cast<float>(lines.size());
  // Each line is anchored at its middle: three lines of 20 around y 100 land at 80, 100 and 120.
  float y = def.centre.y - blockHeight / 2 + def.lineHeight / 2;
  std::vector<Text*> shown;
  for (const std::string& line : lines) {
    shown.push_back(stage.newText(parent, line, def.centre.x, y, def.size, Anchor::Centre, def.color));
    y += def.lineHeight;
  }
  return shown;
}

}  // namespace dh::champ

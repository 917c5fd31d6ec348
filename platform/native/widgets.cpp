/*
 * Builds the shared pieces of dialogs as display objects and breaks text into lines that fit a
 * width. The drawing functions add to the group they are given and return the new object for
 * further changes, while wrapping returns plain strings and draws nothing.
 */
#include "platform/native/widgets.hpp"

#include <algorithm>
#include <sstream>

namespace dh::widgets {

Rect* modalShade(Stage& stage, Group& parent, float opacity) {
  // Larger than the content area so it also covers the letterbox margins.
  Rect* r = stage.newRect(parent, kContentWidth / 2, kContentHeight / 2, 2000, 2000, {0, 0, 0, opacity});
  r->onTap = [](const TapEvent&) {};
  r->onTouch = [](const TouchEvent&) {};
  r->name = "shade";
  return r;
}

Rect* panel(Stage& stage, Group& parent, float x, float y, float w, float h) {
  Rect* r = stage.newRect(parent, x, y, w, h, kPanel);
  r->stroke = kPanelEdge;
  r->strokeWidth = 2;
  r->cornerRadius = 12;
  return r;
}

Group* button(Stage& stage, Group& parent, const std::string& label, float x, float y, float w, float h,
              Color fill, std::function<void()> onPress) {
  Group* g = stage.newGroup(parent);
  g->x = x, g->y = y;
  g->name = "button:" + label;
  Rect* bg = stage.newRect(*g, 0, 0, w, h, fill);
  bg->stroke = {1, 1, 1, 0.45f};
  bg->strokeWidth = 1.5f;
  // Half the height is the largest radius that fits: a button 16 high gets 8, one 40 high gets 10.
  bg->cornerRadius = std::min(h / 2, 10.0f);
  Text* t = stage.newText(*g, label, 0, 0, 13);
  TextStyle s = t->style();
  s.bold = true;
  t->setStyle(s);
  g->onTap = [onPress = std::move(onPress)](const TapEvent&) { onPress(); };
  return g;
}

std::vector<std::string> wrap(TextMeasure& measure, const std::string& text, const TextStyle& style,
                              float maxWidth) {
  std::vector<std::string> lines;
  // Reading word by word swallows runs of spaces and line breaks alike; blank text gives no lines.
  std::istringstream words(text);
  std::string word, line;
  while (words >> word) {
    const std::string candidate = line.empty() ? word : line + " " + word;
    // A line's first word is taken unmeasured, so a word that is too wide leaves no empty line
    // before it. With room for five equal letters, "aa bb cc" gives "aa bb" and "cc".
    if (!line.empty() && measure.measure(candidate, style).x > maxWidth) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> wrap(TextMeasure& measure, const std::string& text, float size, float maxWidth) {
  TextStyle style;
  style.size = size;
  return wrap(measure, text, style, maxWidth);
}

}  // namespace dh::widgets

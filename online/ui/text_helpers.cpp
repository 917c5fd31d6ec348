/*
 * Cuts a text at its newlines and stacks the pieces as separate Texts, evenly spaced around y.
 */
#include "online/ui/text_helpers.hpp"

#include "platform/display/canvas.hpp"

namespace dh::online {

std::vector<Text*> multilineText(Stage& stage, Group& parent, const std::string& text, float x, float y,
                                 float size, Anchor anchor, Color color) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    // An empty text still gives one empty line, so lines.size() - 1 below cannot wrap.
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const float lineHeight = size * 1.3f;
  // Three lines of size 10 are 13 apart and stand at y - 13, y and y + 13.
  const float top = y - lineHeight * static_cast<float>(lines.size() - 1) / 2;
  std::vector<Text*> out;
  for (size_t i = 0; i < lines.size(); ++i)
    out.push_back(
        stage.newText(parent, lines[i], x, top + lineHeight * static_cast<float>(i), size, anchor, color));
  return out;
}

}  // namespace dh::online

#include "online/ui/text_helpers.hpp"

#include "platform/display/canvas.hpp"

namespace dh::online {

std::vector<Text*> multilineText(Stage& stage, Group& parent, const std::string& text, float x, float y,
                                 float size, Anchor anchor, Color color) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const float lineHeight = size * 1.3f;
  const float top = y - lineHeight * static_cast<float>(lines.size() - 1) / 2;
  std::vector<Text*> out;
  for (size_t i = 0; i < lines.size(); ++i)
    out.push_back(
        stage.newText(parent, lines[i], x, top + lineHeight * static_cast<float>(i), size, anchor, color));
  return out;
}

std::string fitText(TextMeasure& measure, const std::string& text, float size, float maxWidth) {
  TextStyle style;
  style.size = size;
  return fitText(measure, text, style, maxWidth);
}

std::string fitText(TextMeasure& measure, const std::string& text, const TextStyle& style, float maxWidth) {
  if (measure.measure(text, style).x <= maxWidth) return text;
  std::string cut = text;
  while (!cut.empty()) {
    // Drop one whole UTF-8 character from the end.
    size_t end = cut.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(cut[end]) & 0xC0) == 0x80) --end;
    cut.resize(end);
    if (measure.measure(cut + "...", style).x <= maxWidth) return cut + "...";
  }
  return "...";
}

}  // namespace dh::online

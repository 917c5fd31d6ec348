#include "platform/display/text_fit.hpp"

namespace dh {

namespace {
bool continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

size_t utf8LengthAt(const std::string& s, size_t at) {
  size_t end = at + 1;
  while (end < s.size() && continuation(s[end])) ++end;
  return end - at;
}

size_t utf8LengthBefore(const std::string& s, size_t end) {
  if (end == 0) return 0;
  size_t start = end - 1;
  while (start > 0 && continuation(s[start])) --start;
  return end - start;
}

std::string fitText(TextMeasure& measure, const std::string& text, const TextStyle& style, float maxWidth) {
  if (measure.measure(text, style).x <= maxWidth) return text;
  std::string cut = text;
  while (!cut.empty()) {
    cut.resize(cut.size() - utf8LengthBefore(cut, cut.size()));
    if (measure.measure(cut + "...", style).x <= maxWidth) return cut + "...";
  }
  return "...";
}

std::string fitText(TextMeasure& measure, const std::string& text, float size, float maxWidth) {
  TextStyle style;
  style.size = size;
  return fitText(measure, text, style, maxWidth);
}

std::string fitTail(TextMeasure& measure, const std::string& text, const TextStyle& style, float maxWidth) {
  std::string shown = text;
  while (!shown.empty() && measure.measure(shown, style).x > maxWidth) shown.erase(0, utf8LengthAt(shown, 0));
  return shown;
}

}  // namespace dh

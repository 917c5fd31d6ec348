#include "platform/display/text_fit.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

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

namespace {

// Byte offsets of every character start, and the end: the places a text may be cut.
std::vector<size_t> cutPlaces(const std::string& s) {
  std::vector<size_t> places;
  for (size_t at = 0; at < s.size(); at += utf8LengthAt(s, at)) places.push_back(at);
  places.push_back(s.size());
  return places;
}

// The most places (from `low`, which fits, to `high`) that still fit, by halving: a text of n
// characters takes about log2(n) measurements, not n. `fits` is true for `low` and, as a
// text's width grows with its characters, for every count below one that fits.
template <typename Fits>
size_t mostThatFit(size_t low, size_t high, Fits fits) {
  while (low < high) {
    const size_t middle = low + (high - low + 1) / 2;
    if (fits(middle))
      low = middle;
    else
      high = middle - 1;
  }
  return low;
}

}  // namespace

std::string fitText(TextMeasure& measure, const std::string& text, const TextStyle& style, float maxWidth) {
  if (measure.measure(text, style).x <= maxWidth) return text;
  const std::vector<size_t> places = cutPlaces(text);
  const size_t kept = mostThatFit(0, places.size() - 2, [&](size_t n) {
    return n == 0 || measure.measure(text.substr(0, places[n]) + "...", style).x <= maxWidth;
  });
  return text.substr(0, places[kept]) + "...";
}

std::string fitText(TextMeasure& measure, const std::string& text, float size, float maxWidth) {
  TextStyle style;
  style.size = size;
  return fitText(measure, text, style, maxWidth);
}

std::string fitTail(TextMeasure& measure, const std::string& text, const TextStyle& style, float maxWidth) {
  if (measure.measure(text, style).x <= maxWidth) return text;
  const std::vector<size_t> places = cutPlaces(text);
  const size_t last = places.size() - 1;
  // how many characters of the end are kept
  const size_t kept = mostThatFit(0, last - 1, [&](size_t n) {
    return n == 0 || measure.measure(text.substr(places[last - n]), style).x <= maxWidth;
  });
  return text.substr(places[last - kept]);
}

float fittingSize(TextMeasure& measure, const std::string& text, const TextStyle& style, float maxWidth,
                  float minSize) {
  TextStyle at = style;
  // A line's width grows in proportion to its size: one measurement gives the size, a second
  // checks it against the rounding of the font.
  const float width = measure.measure(text, at).x;
  if (width <= maxWidth) return style.size;
  at.size = std::max(minSize, std::floor(style.size * maxWidth / width * 10) / 10);
  while (at.size > minSize && measure.measure(text, at).x > maxWidth)
    at.size = std::max(minSize, at.size - 0.1f);
  return at.size;
}

}  // namespace dh

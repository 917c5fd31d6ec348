#pragma once
// Fitting one line of text into a width: UTF-8 aware cuts from either end.
#include <string>

#include "platform/display/canvas.hpp"

namespace dh {

// The text whole when it fits in maxWidth, otherwise cut at a character boundary and ended
// with "...".
std::string fitText(TextMeasure& measure, const std::string& text, const TextStyle& style, float maxWidth);
std::string fitText(TextMeasure& measure, const std::string& text, float size, float maxWidth);
// The size, from style.size down to minSize, at which the whole line fits in maxWidth (minSize
// when none does): a number or a label that must show whole shrinks instead of being cut.
float fittingSize(TextMeasure& measure, const std::string& text, const TextStyle& style, float maxWidth,
                  float minSize);
// The longest end of the text that fits (what a field shows while its caret is at the end).
std::string fitTail(TextMeasure& measure, const std::string& text, const TextStyle& style, float maxWidth);

// Byte length of the UTF-8 character that starts at `at` / ends just before `end`.
size_t utf8LengthAt(const std::string& s, size_t at);
size_t utf8LengthBefore(const std::string& s, size_t end);

}  // namespace dh

// Fitting a line of text into a width: the cut it chooses, and that a long text costs a few
// measurements, not one a character.
#include "platform/display/text_fit.hpp"

#include <gtest/gtest.h>

namespace dh {
namespace {

// Every character (code point) 10 wide, except "W" at 20; counts its measurements.
class CountingMeasure : public TextMeasure {
 public:
  Point measure(const std::string& text, const TextStyle&) override {
    ++calls;
    float width = 0;
    for (size_t at = 0; at < text.size(); at += utf8LengthAt(text, at))
      width += text[at] == 'W' ? 20.f : 10.f;
    return {width, 12};
  }
  int calls = 0;
};

TEST(TextFit, CutsAtCharactersToTheWidthFromEitherEnd) {
  const struct {
    const char* text;
    float width;
    const char* fitted;  // fitText
    const char* tail;    // fitTail
  } cases[] = {
      {"Ann Lee", 70, "Ann Lee", "Ann Lee"},
      {"Ann Lee", 69, "Ann...", "nn Lee"},
      {"WWWWWW", 75, "WW...", "WWW"},
      {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe5\x90\x8d", 45, "\xe6\x97\xa5...",
       "\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe5\x90\x8d"},
      {"abc", 20, "...", "bc"},
      {"abc", 5, "...", ""},
      {"", 0, "", ""},
  };
  for (const auto& c : cases) {
    CountingMeasure measure;
    EXPECT_EQ(fitText(measure, c.text, TextStyle{}, c.width), c.fitted) << c.text << " in " << c.width;
    EXPECT_EQ(fitTail(measure, c.text, TextStyle{}, c.width), c.tail) << c.text << " in " << c.width;
  }
}

TEST(TextFit, ALongNameTakesAFewMeasurements) {
  for (const size_t length : {30'000u, 1'000'000u}) {
    const std::string name(length, 'x');
    CountingMeasure measure;
    EXPECT_EQ(fitText(measure, name, TextStyle{}, 177), "xxxxxxxxxxxxxx...");
    EXPECT_LE(measure.calls, 25) << length;
    measure.calls = 0;
    EXPECT_EQ(fitTail(measure, name, TextStyle{}, 177), std::string(17, 'x'));
    EXPECT_LE(measure.calls, 25) << length;
  }
}

}  // namespace
}  // namespace dh

// Names in scripts DejaVu Sans lacks draw from the fallback font: full-width glyphs, not the
// narrow boxes of missing characters, and a line mixing both fonts drawn on one baseline.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/render/ttf_text.hpp"

namespace dh {
namespace {

// Rows of the surface that hold any ink.
std::pair<int, int> inkedRows(SDL_Surface* s) {
  int first = -1, last = -1;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint32*>(s->pixels) + y * (s->pitch / 4);
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] >> 24) > 64) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  SDL_UnlockSurface(s);
  return {first, last};
}

TEST(FallbackFont, ChineseJapaneseAndKoreanDrawFullWidth) {
  TtfFonts fonts;
  TextStyle style;
  style.size = 12;
  const struct {
    const char* text;
    int characters;
  } lines[] = {{"\xe5\xb1\xb1\xe7\x94\xb0\xe5\xa4\xaa\xe9\x83\x8e", 4},  // 山田太郎
               {"\xe3\x81\x95\xe3\x81\x8f\xe3\x82\x89", 3},              // さくら
               {"\xea\xb9\x80\xec\xb2\xa0\xec\x88\x98", 3}};             // 김철수
  for (const auto& line : lines) {
    const float width = fonts.measure(line.text, style).x;
    EXPECT_NEAR(width, 12.0f * line.characters, 1.5f * line.characters) << line.text;
  }
}

TEST(FallbackFont, AMixedLineSharesOneBaseline) {
  TtfFonts fonts;
  SDL_Surface* latin = fonts.render("Ann", 48, false);
  SDL_Surface* mixed = fonts.render("Ann \xe5\xb1\xb1\xe7\x94\xb0", 48, false);
  ASSERT_TRUE(latin && mixed);
  TextStyle style;
  style.size = 48;
  EXPECT_NEAR(mixed->w, fonts.measure("Ann \xe5\xb1\xb1\xe7\x94\xb0", style).x, 2);
  EXPECT_GT(mixed->w, latin->w + 80);  // two full-width glyphs and a space more
  // the Latin letters stand on the same line as the ideographs: their ink ends on one row
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(mixed, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Rect left{0, 0, latin->w, mixed->h};
  SDL_Surface* lettersOnly =
      SDL_CreateRGBSurfaceWithFormat(0, latin->w, mixed->h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(converted, &left, lettersOnly, nullptr);
  const auto letters = inkedRows(lettersOnly);
  const auto all = inkedRows(converted);
  EXPECT_NEAR(letters.second, all.second, 6) << "baselines apart";
  for (SDL_Surface* s : {latin, mixed, converted, lettersOnly}) SDL_FreeSurface(s);
}

}  // namespace
}  // namespace dh

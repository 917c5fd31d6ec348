// Names in scripts DejaVu Sans lacks draw from the fallback font: full-width glyphs, not the
// narrow boxes of missing characters, and a line mixing both fonts drawn on one baseline.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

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

// The browser's own cut of the font holds the Latin letters only; the other scripts' letters
// come in a font of more letters a little later. Until its file is there they are the font's
// missing-letter boxes, from then on they are drawn from it. Here the font with no Georgian,
// Armenian or Hebrew letters is WenQuanYi Micro Hei, the font of more letters DejaVu Sans.
TEST(FallbackFont, OtherScriptsDrawFromTheFontOfMoreLettersOnceItsFileIsThere) {
  namespace fs = std::filesystem;
  const std::string noSuchLetters = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  const fs::path folder = fs::temp_directory_path() / ("durnholt-more-letters-" + std::to_string(getpid()));
  const fs::path comesLater = folder / "DejaVuSans.ttf";
  fs::remove_all(folder);
  TtfFonts everyScript;  // DejaVu Sans itself
  TtfFonts fonts(noSuchLetters, noSuchLetters);
  fonts.setMoreLetters(comesLater.string(), comesLater.string());
  TextStyle style;
  style.size = 12;
  const char* names[] = {"\xe1\x83\x9c\xe1\x83\x98\xe1\x83\x9c\xe1\x83\x9d",  // ნინო
                         "\xd4\xb1\xd5\xb6\xd5\xab",                          // Անի
                         "\xd7\x93\xd7\xa0\xd7\x94"};                         // דנה
  for (const char* name : names)
    EXPECT_GT(std::abs(fonts.measure(name, style).x - everyScript.measure(name, style).x), 0.5f)
        << name << ": boxes before the font of more letters is there";
  fs::create_directories(folder);
  fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", comesLater);
  for (const char* name : names)
    EXPECT_NEAR(fonts.measure(name, style).x, everyScript.measure(name, style).x, 0.2f) << name;
  // A Latin name stays in the font's own letters.
  TtfFonts own(noSuchLetters, noSuchLetters);
  EXPECT_FLOAT_EQ(fonts.measure("Anna", style).x, own.measure("Anna", style).x);
  fs::remove_all(folder);
}

// The browser names its fonts before their files come, a moment after the start: no text
// draws (and a measure is a guess) until they are there, then they draw, bold too.
TEST(FallbackFont, FontsNamedBeforeTheirFilesComeDrawOnceTheyAreThere) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("durnholt-late-fonts-" + std::to_string(getpid()));
  fs::remove_all(folder);
  TtfFonts system;
  TtfFonts fonts;
  fonts.setFonts((folder / "DejaVuSans.ttf").string(), (folder / "DejaVuSans-Bold.ttf").string());
  TextStyle style;
  style.size = 12;
  TextStyle bold = style;
  bold.bold = true;
  EXPECT_NE(fonts.measure("Ready to race!", style).x, system.measure("Ready to race!", style).x);
  EXPECT_EQ(fonts.render("Ready to race!", 12, false), nullptr);
  fs::create_directories(folder);
  for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
    fs::copy_file(fs::path("/usr/share/fonts/truetype/dejavu") / name, folder / name);
  EXPECT_FLOAT_EQ(fonts.measure("Ready to race!", style).x, system.measure("Ready to race!", style).x);
  EXPECT_FLOAT_EQ(fonts.measure("Ready to race!", bold).x, system.measure("Ready to race!", bold).x);
  EXPECT_GT(fonts.measure("Ready to race!", bold).x, fonts.measure("Ready to race!", style).x);
  SDL_Surface* drawn = fonts.render("Ready to race!", 12, false);
  ASSERT_NE(drawn, nullptr);
  EXPECT_GE(inkedRows(drawn).first, 0);
  SDL_FreeSurface(drawn);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace dh

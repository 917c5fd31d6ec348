// The blended fills, row copies and blended pictures the game draws into the window's pixels itself give the
// pixels SDL's software renderer gives: for every value of every channel under several colours
// and opacities, for rectangles across the target's edges, and with the unused top byte the
// renderer leaves.
#include "platform/render/software_blits.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dh {
namespace {

constexpr int kSize = 256;

// A target of the window's pixel format where pixel (x, y) holds red x, green y, blue x ^ y and
// a top byte that is not 0: every value of each channel is there.
SDL_Surface* everyValue() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGB888);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] =
          0x5A000000u | static_cast<std::uint32_t>(x << 16 | y << 8 | (x ^ y));
  return s;
}

std::vector<std::uint32_t> pixelsOf(const SDL_Surface* s) {
  const auto* p = static_cast<const std::uint32_t*>(s->pixels);
  return {p, p + kSize * kSize};
}

std::string firstDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i])
      return "at " + std::to_string(i % kSize) + "," + std::to_string(i / kSize) + ": " +
             std::to_string(a[i]) + " and " + std::to_string(b[i]);
  return "";
}

const SDL_Rect kRects[] = {
    {0, 0, kSize, kSize}, {-40, 10, 100, 7}, {200, 250, 90, 30}, {13, -5, 3, 1}, {300, 0, 10, 10}};

TEST(SoftwareBlits, BlendedFillsAreTheRenderersFills) {
  const SDL_Color colours[] = {{0, 0, 0, 128},   {0, 0, 0, 255},   {255, 255, 255, 1},  {17, 200, 93, 102},
                               {255, 0, 9, 254}, {40, 80, 120, 0}, {250, 251, 252, 179}};
  for (const SDL_Color& c : colours) {
    for (const SDL_Rect& rect : kRects) {
      SCOPED_TRACE("colour " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
                   " alpha " + std::to_string(c.a) + ", rect at " + std::to_string(rect.x) + "," +
                   std::to_string(rect.y) + " of " + std::to_string(rect.w) + "x" + std::to_string(rect.h));
      SDL_Surface* byTheRenderer = everyValue();
      SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(byTheRenderer);
      ASSERT_NE(renderer, nullptr) << SDL_GetError();
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRect(renderer, &rect);
      SDL_RenderFlush(renderer);
      SDL_Surface* ours = everyValue();
      ASSERT_TRUE(blendsSoftwareFills(ours));
      blendFillSoftware(ours, rect, c);
      EXPECT_EQ(firstDifference(pixelsOf(byTheRenderer), pixelsOf(ours)), "");
      SDL_DestroyRenderer(renderer);
      SDL_FreeSurface(byTheRenderer);
      SDL_FreeSurface(ours);
    }
  }
}

TEST(SoftwareBlits, RowCopiesAreTheRenderersCopies) {
  // a picture of 70 x 50 with a row pitch wider than its pixels, as a texture's can be
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 70, 50, 32, SDL_PIXELFORMAT_RGB888);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 70; ++x)
      static_cast<std::uint32_t*>(picture->pixels)[y * (picture->pitch / 4) + x] =
          static_cast<std::uint32_t>(x * 2654435761u ^ y * 40503u);
  const SDL_Point places[] = {{0, 0}, {100, 30}, {-30, -20}, {220, 230}, {-69, 255}, {256, 0}, {-70, 10}};
  for (const SDL_Point& at : places) {
    SCOPED_TRACE("at " + std::to_string(at.x) + "," + std::to_string(at.y));
    SDL_Surface* byTheRenderer = everyValue();
    SDL_Rect to{at.x, at.y, 70, 50};
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    ASSERT_EQ(SDL_BlitSurface(picture, nullptr, byTheRenderer, &to), 0) << SDL_GetError();
    SDL_Surface* ours = everyValue();
    copyRowsSoftware(picture->pixels, picture->pitch, 70, 50, ours, at);
    EXPECT_EQ(firstDifference(pixelsOf(byTheRenderer), pixelsOf(ours)), "");
    SDL_FreeSurface(byTheRenderer);
    SDL_FreeSurface(ours);
  }
  SDL_FreeSurface(picture);
}

TEST(SoftwareBlits, BlendedPicturesAreTheRenderersBlends) {
  // every alpha (across) over every value of a channel (down), on targets of every value
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      static_cast<std::uint32_t*>(picture->pixels)[y * (picture->pitch / 4) + x] =
          static_cast<std::uint32_t>(x << 24 | y << 16 | (255 - y) << 8 | ((x * 7 + y) & 255));
  SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
  const SDL_Point places[] = {{0, 0}, {-3, 5}, {101, -17}, {250, 250}, {-255, 0}, {0, 256}};
  for (const SDL_Point& at : places) {
    SCOPED_TRACE("at " + std::to_string(at.x) + "," + std::to_string(at.y));
    SDL_Surface* byTheRenderer = everyValue();
    SDL_Rect to{at.x, at.y, kSize, kSize};
    ASSERT_EQ(SDL_BlitSurface(picture, nullptr, byTheRenderer, &to), 0) << SDL_GetError();
    SDL_Surface* ours = everyValue();
    ASSERT_TRUE(blendsSoftwareRows(picture->format->format, ours));
    blendRowsSoftware(picture->pixels, picture->pitch, kSize, kSize, ours, at);
    EXPECT_EQ(firstDifference(pixelsOf(byTheRenderer), pixelsOf(ours)), "");
    SDL_FreeSurface(byTheRenderer);
    SDL_FreeSurface(ours);
  }
  // runs of pixels of no alpha, of full alpha and between, four and more at a time
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int run = (x / 8 + y / 3) % 3;
      const std::uint32_t alpha = run == 0 ? 0 : run == 1 ? 255 : static_cast<std::uint32_t>(x * 5 + y) & 255;
      static_cast<std::uint32_t*>(picture->pixels)[y * (picture->pitch / 4) + x] =
          alpha << 24 | static_cast<std::uint32_t>((x * 3) & 255) << 16 | static_cast<std::uint32_t>(y) << 8 |
          77;
    }
  for (const SDL_Point& at : places) {
    SCOPED_TRACE("runs at " + std::to_string(at.x) + "," + std::to_string(at.y));
    SDL_Surface* byTheRenderer = everyValue();
    SDL_Rect to{at.x, at.y, kSize, kSize};
    ASSERT_EQ(SDL_BlitSurface(picture, nullptr, byTheRenderer, &to), 0) << SDL_GetError();
    SDL_Surface* ours = everyValue();
    blendRowsSoftware(picture->pixels, picture->pitch, kSize, kSize, ours, at);
    EXPECT_EQ(firstDifference(pixelsOf(byTheRenderer), pixelsOf(ours)), "");
    SDL_FreeSurface(byTheRenderer);
    SDL_FreeSurface(ours);
  }
  // rows of a width that is not a multiple of four
  SDL_Surface* byTheRenderer = everyValue();
  SDL_Rect part{0, 0, 7, 30}, to{20, 40, 7, 30};
  ASSERT_EQ(SDL_BlitSurface(picture, &part, byTheRenderer, &to), 0) << SDL_GetError();
  SDL_Surface* ours = everyValue();
  blendRowsSoftware(picture->pixels, picture->pitch, 7, 30, ours, {20, 40});
  EXPECT_EQ(firstDifference(pixelsOf(byTheRenderer), pixelsOf(ours)), "");
  SDL_FreeSurface(byTheRenderer);
  SDL_FreeSurface(ours);
  SDL_FreeSurface(picture);
}

TEST(SoftwareBlits, OnlyTheWindowsUsualPixelsAreDrawnOn) {
  const struct {
    Uint32 format;
    bool drawn;
  } kCases[] = {{SDL_PIXELFORMAT_RGB888, true},
                {SDL_PIXELFORMAT_ARGB8888, false},
                {SDL_PIXELFORMAT_ABGR8888, false},
                {SDL_PIXELFORMAT_BGR888, false},
                {SDL_PIXELFORMAT_RGB565, false}};
  for (const auto& c : kCases) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, c.format);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(blendsSoftwareFills(s), c.drawn) << SDL_GetPixelFormatName(c.format);
    SDL_FreeSurface(s);
  }
  EXPECT_FALSE(blendsSoftwareFills(nullptr));
  SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGB888);
  EXPECT_TRUE(blendsSoftwareRows(SDL_PIXELFORMAT_ARGB8888, window));
  EXPECT_FALSE(blendsSoftwareRows(SDL_PIXELFORMAT_ABGR8888, window));
  EXPECT_FALSE(blendsSoftwareRows(SDL_PIXELFORMAT_RGB888, window));
  SDL_FreeSurface(window);
}

}  // namespace
}  // namespace dh

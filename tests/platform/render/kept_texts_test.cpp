// Pictures kept stretched, and texts kept ready per string: a clock that shows a new time every frame lets go
// of its earlier times once many are kept, while the texts drawn every frame and other pictures' kept copies
// stay, and nothing drawn afterwards comes from a copy of a picture let go.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/sdl_canvas.hpp"
#include "platform/render/stretched_copies.hpp"

namespace dh {
namespace {

constexpr int kWidth = 160, kHeight = 60;

struct SoftwareTarget {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~SoftwareTarget() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  std::vector<Uint32> pixels() const {
    const auto* at = static_cast<const Uint32*>(surface->pixels);
    return {at, at + kWidth * kHeight};
  }
};

SDL_Texture* picture(SDL_Renderer* renderer, Uint8 shade) {
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
  std::vector<Uint32> texels(64);
  for (int i = 0; i < 64; ++i) texels[i] = 0xFF000000u | (shade << 16) | (i * 4);
  SDL_UpdateTexture(t, nullptr, texels.data(), 8 * 4);
  return t;
}

TEST(StretchedCopies, ForgettingAPictureLetsGoOfItsCopiesAlone) {
  SoftwareTarget target;
  StretchedCopies copies(target.renderer);
  SDL_Texture* a = picture(target.renderer, 10);
  SDL_Texture* b = picture(target.renderer, 200);
  const SDL_Rect whole{0, 0, 8, 8};
  // a size is kept from the second frame running that asks for it
  for (SDL_Texture* t : {a, b}) EXPECT_EQ(copies.copy(t, whole, 13, 11, true), nullptr);
  copies.nextFrame();
  SDL_Texture* keptA = copies.copy(a, whole, 13, 11, true);
  SDL_Texture* keptB = copies.copy(b, whole, 13, 11, true);
  ASSERT_NE(keptA, nullptr);
  ASSERT_NE(keptB, nullptr);
  EXPECT_EQ(copies.copy(a, whole, 20, 20, true), nullptr);  // another size, asked once
  EXPECT_EQ(copies.count(), 2u);

  copies.forget(a);
  EXPECT_EQ(copies.count(), 1u);
  EXPECT_EQ(copies.copy(b, whole, 13, 11, true), keptB);
  copies.nextFrame();
  // a's sizes are asked for afresh: not kept before the second frame running
  EXPECT_EQ(copies.copy(a, whole, 20, 20, true), nullptr);
  EXPECT_EQ(copies.copy(a, whole, 13, 11, true), nullptr);
  EXPECT_EQ(copies.count(), 1u);
  copies.clear();
  SDL_DestroyTexture(a);
  SDL_DestroyTexture(b);
}

// Copies are kept while they fit: a tile out of sight for most of a lap is still kept when it
// comes back; to make room for a new copy the one drawn longest ago goes, never one drawn this frame.
TEST(StretchedCopies, KeepWhatIsDrawnOnceALapAndMakeRoomFromTheLongestUnseen) {
  SoftwareTarget target;
  const std::size_t copyBytes = 16 * 16 * 4;
  StretchedCopies copies(target.renderer, 3 * copyBytes);
  std::vector<SDL_Texture*> pictures;
  for (Uint8 shade : {10, 60, 110, 160}) pictures.push_back(picture(target.renderer, shade));
  const SDL_Rect whole{0, 0, 8, 8};
  auto ask = [&](int i) { return copies.copy(pictures[static_cast<std::size_t>(i)], whole, 16, 16, true); };
  auto frames = [&](int n) {
    for (int f = 0; f < n; ++f) copies.nextFrame();
  };
  std::vector<SDL_Texture*> kept(4, nullptr);
  for (int i = 0; i < 3; ++i) {
    ask(i);
    frames(1);
    kept[static_cast<std::size_t>(i)] = ask(i);
    ASSERT_NE(kept[static_cast<std::size_t>(i)], nullptr);
    frames(1);
  }
  frames(900);  // half a minute at 30 frames a second without a sight of them
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ask(i), kept[static_cast<std::size_t>(i)]) << i;
  frames(1);
  ask(1), ask(2);  // the first is now the one drawn longest ago
  frames(1);
  ask(3);
  frames(1);
  kept[3] = ask(3);  // full: picture 0's copy makes room
  ASSERT_NE(kept[3], nullptr);
  EXPECT_EQ(copies.count(), 3u);
  EXPECT_EQ(ask(1), kept[1]);
  EXPECT_EQ(ask(2), kept[2]);
  EXPECT_EQ(ask(0), nullptr);
  // all three drawn this frame: a fourth has no room and is drawn stretched as it comes
  frames(1);
  ask(1), ask(2), ask(3);
  EXPECT_EQ(ask(0), nullptr);
  EXPECT_EQ(copies.count(), 3u);
  copies.clear();
  for (SDL_Texture* t : pictures) SDL_DestroyTexture(t);
}

// A frame of the race's bar: a label drawn every frame and the clock's time of frame `i`,
// drawn a little larger than their own size (so from kept stretched copies).
void drawBar(SdlCanvas& canvas, int i) {
  TextStyle style;
  style.size = 14;
  const Affine t = Affine::scaleTranslate(1.3f, 0, 0);
  canvas.beginFrame();
  canvas.clearFrame();
  canvas.drawText("Total Time:", style, 2, 10, t, 1);
  canvas.drawText(std::to_string(i / 100) + "." + std::to_string(i % 100) + " s", style, 2, 30, t, 1);
  canvas.finishFrame();
}

TEST(KeptTexts, AnEverChangingClockLetsGoOfItsEarlierTimesOnly) {
  TtfFonts fonts;
  SoftwareTarget target;
  SdlCanvas canvas(target.renderer, ".", fonts);
  canvas.keepStretchedCopies(true);
  const int frames = static_cast<int>(SdlCanvas::kKeptTexts) + 40;
  std::size_t most = 0, fewest = SdlCanvas::kKeptTexts;
  for (int i = 0; i < frames; ++i) {
    drawBar(canvas, i);
    SDL_RenderFlush(target.renderer);
    canvas.trimTextCache();
    most = std::max(most, canvas.keptTexts());
    if (i > 10) fewest = std::min(fewest, canvas.keptTexts());
  }
  EXPECT_LE(most, SdlCanvas::kKeptTexts);
  // the earlier times went; the label and the time of the frame that let them go stayed
  EXPECT_EQ(fewest, 2u);
  // Drawn again after that, the bar is what a canvas that never let go of anything draws (a kept
  // copy of a text let go would be drawn for a new text at the same address).
  for (int i = frames; i < frames + 3; ++i) {
    drawBar(canvas, i);
    SDL_RenderFlush(target.renderer);
    canvas.trimTextCache();
  }
  const auto drawn = target.pixels();
  SoftwareTarget fresh;
  SdlCanvas reference(fresh.renderer, ".", fonts);
  reference.keepStretchedCopies(true);
  for (int i = frames; i < frames + 3; ++i) drawBar(reference, i);
  SDL_RenderFlush(fresh.renderer);
  EXPECT_EQ(drawn, fresh.pixels());
  EXPECT_GT(std::count_if(drawn.begin(), drawn.end(), [](Uint32 p) { return (p & 0xFFFFFF) != 0; }), 200);
}

}  // namespace
}  // namespace dh

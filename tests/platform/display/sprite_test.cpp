// Sprite sequences as the frames show them: each frame of a run is drawn, the first one too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/shapes.hpp"
#include "platform/motion/frame_clock.hpp"

namespace dh {
namespace {

// The sheet frame drawn at each of `frames` frames: the sequence is set and played during the
// first one (as a touch or a contact would), then the sprites advance once a frame before
// each drawing.
std::vector<int> drawn(const SpriteSequence& run, int frames) {
  Sprite sprite("images/sheet.png", 150, 210, 7, {SpriteSequence{"other", 2, 1, 0, 0, {}}, run});
  std::vector<int> out;
  sprite.setSequence(run.name);
  sprite.play();
  for (int f = 0; f < frames; ++f) {
    sprite.advance(FrameClock::kFrameMs);  // the sprite phase of the frame, after the set
    out.push_back(sprite.frame());
  }
  return out;
}

TEST(Sprite, EveryFrameOfARunIsDrawnTheFirstOneToo) {
  struct Case {
    const char* what;
    SpriteSequence run;
    std::vector<int> frames;
  };
  const Case cases[] = {
      {"listed frames once in 100 ms", {"slide", 1, 3, 100, 1, {5, 6, 7}}, {5, 6, 7, 7, 7}},
      {"listed frames back to the first", {"back", 1, 3, 100, 1, {6, 5, 1}}, {6, 5, 1, 1, 1}},
      {"one listed frame", {"still", 1, 1, 100, 1, {1}}, {1, 1, 1}},
      {"a run from a start, for ever", {"spin", 2, 3, 100, 0, {}}, {2, 3, 4, 2, 3, 4, 2}},
      {"twice, then the last frame", {"blink", 1, 2, 200.0 / 3, 2, {6, 5}}, {6, 5, 6, 5, 5, 5}},
      {"no time: the first frame only", {"shown", 3, 4, 0, 0, {}}, {3, 3, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(drawn(c.run, static_cast<int>(c.frames.size())), c.frames) << c.what;
  }
}

TEST(Sprite, ASequenceSetAgainStartsOverOnItsFirstFrame) {
  Sprite sprite(
      "images/sheet.png", 150, 210, 7,
      {SpriteSequence{"slide", 1, 3, 100, 1, {5, 6, 7}}, SpriteSequence{"back", 1, 3, 100, 1, {6, 5, 1}}});
  std::vector<int> seen;
  const auto frame = [&] {
    sprite.advance(FrameClock::kFrameMs);
    seen.push_back(sprite.frame());
  };
  sprite.setSequence("slide");
  sprite.play();
  frame();
  frame();
  sprite.setSequence("back");  // during the third frame
  frame();
  frame();
  sprite.setSequence("slide");
  sprite.setSequence("slide");  // twice in one frame is once
  frame();
  frame();
  frame();
  frame();
  EXPECT_EQ(seen, (std::vector<int>{5, 6, 6, 5, 5, 6, 7, 7}));
  EXPECT_EQ(sprite.sequence(), "slide");
  EXPECT_FALSE(sprite.isPlaying()) << "played once, it holds its last frame";
}

}  // namespace
}  // namespace dh

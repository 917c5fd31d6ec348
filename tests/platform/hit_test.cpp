#include <gtest/gtest.h>

#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"

namespace dh {
namespace {

// Fixed-width text, so the tests do not depend on a font.
struct FixedMeasure : TextMeasure {
  Point measure(const std::string& text, const TextStyle& style) override {
    return {static_cast<float>(text.size()) * style.size * 0.5f, style.size};
  }
};

struct StageFixture : ::testing::Test {
  FixedMeasure measure;
  Stage stage{"/nonexistent-assets", measure};
  Input input{stage};
  std::vector<std::string> taps;

  Image* image(Group& parent, const std::string& name, float x, float y, float w, float h, bool handler) {
    Image* img = parent.add<Image>("images/" + name + ".png", w, h);
    img->x = x, img->y = y, img->name = name;
    if (handler) img->onTap = [this, name](const TapEvent&) { taps.push_back(name); };
    return img;
  }
  void tap(float x, float y) {
    input.pushTap({x, y});
    input.dispatchQueued();
  }
};

TEST_F(StageFixture, OpacityDecidesWhatTakesTaps) {
  struct Case {
    float alpha;
    bool visible;
    bool takes;
  };
  const Case cases[] = {{1, true, true}, {0.01f, true, true}, {0, true, false}, {1, false, false}};
  for (const auto& c : cases) {
    taps.clear();
    Image* img = image(stage.root(), "b", 100, 100, 50, 50, true);
    img->alpha = c.alpha;
    img->isVisible = c.visible;
    tap(100, 100);
    EXPECT_EQ(taps.size(), c.takes ? 1u : 0u) << "alpha " << c.alpha << " visible " << c.visible;
    img->removeSelf();
    stage.collectGarbage();
  }
}

TEST_F(StageFixture, TapPassesThroughImagesWithoutHandlerToTheOneBelow) {
  // A stack as the settings panel has: the handler on the lowest image only.
  image(stage.root(), "lowest", 300, 150, 180, 60, true);
  image(stage.root(), "middle", 300, 150, 180, 60, false)->alpha = 0.01f;
  image(stage.root(), "top", 300, 150, 180, 60, false);
  tap(300, 150);
  EXPECT_EQ(taps, std::vector<std::string>{"lowest"});
  // A handler above takes the tap and it goes no further.
  image(stage.root(), "cover", 300, 150, 20, 20, true);
  tap(300, 150);
  EXPECT_EQ(taps.back(), "cover");
  EXPECT_EQ(taps.size(), 2u);
}

TEST_F(StageFixture, HitTestFollowsGroupTransformsAndEdges) {
  Group* g = stage.newGroup(stage.root());
  g->x = -480;  // a menu set slid away
  image(*g, "away", 120, 150, 180, 60, true);
  tap(120, 150);
  EXPECT_TRUE(taps.empty());
  g->x = 0;
  tap(120 + 90, 150 + 30);  // the corner is inside
  tap(120 + 91, 150);       // just outside
  EXPECT_EQ(taps.size(), 1u);
  g->rotation = 90;  // about the group's origin: (120,150) goes to (-150,120)
  tap(-150, 120);
  EXPECT_EQ(taps.size(), 2u);
  g->alpha = 0;  // the group's opacity counts
  tap(-150, 120);
  EXPECT_EQ(taps.size(), 2u);
}

TEST_F(StageFixture, GroupThatStopsTakingInputHidesItsChildren) {
  Group* old = stage.newGroup(stage.root());
  image(*old, "old", 240, 160, 100, 100, true);
  old->takesInput = false;
  tap(240, 160);
  EXPECT_TRUE(taps.empty());
}

TEST_F(StageFixture, HandlerMayRemoveItsOwnObject) {
  Image* img = image(stage.root(), "self", 50, 50, 20, 20, false);
  img->onTap = [img, this](const TapEvent&) {
    img->removeSelf();
    taps.push_back(img->name);  // still alive until the end of the frame
  };
  tap(50, 50);
  EXPECT_EQ(taps, std::vector<std::string>{"self"});
  EXPECT_EQ(stage.root().numChildren(), 0u);
  stage.collectGarbage();
  tap(50, 50);
  EXPECT_EQ(taps.size(), 1u);
}

TEST_F(StageFixture, TouchesAreHitTestedPerPhaseAndSeenByListeners) {
  std::vector<std::string> seen;
  Image* left = image(stage.root(), "left", 40, 160, 80, 300, false);
  Image* right = image(stage.root(), "right", 440, 160, 80, 300, false);
  left->onTouch = [&](const TouchEvent& e) {
    seen.push_back(std::string("left ") + (e.phase == TouchPhase::Began ? "began" : "ended"));
  };
  right->onTouch = [&](const TouchEvent& e) {
    seen.push_back(std::string("right ") + (e.phase == TouchPhase::Began ? "began" : "ended"));
  };
  int listened = 0;
  input.addTouchListener([&](const TouchEvent&) { ++listened; });
  // Two fingers at once: one steering, one on the other side.
  input.pushTouch({TouchPhase::Began, 40, 160, 1});
  input.pushTouch({TouchPhase::Began, 440, 160, 2});
  input.pushTouch({TouchPhase::Ended, 440, 160, 2});  // a finger slid over: the object under it gets "ended"
  input.pushTouch({TouchPhase::Ended, 440, 100, 1});
  input.dispatchQueued();
  EXPECT_EQ(seen, (std::vector<std::string>{"left began", "right began", "right ended", "right ended"}));
  EXPECT_EQ(listened, 4);
}

}  // namespace
}  // namespace dh

/*
 * Checks which display object receives a tap or a touch and which handler gets a key. The tests
 * put images on the fixture's stage, push events into the input queue and dispatch them, while
 * handlers write names into a list that shows who answered and in what order. Taps go to the
 * topmost object with a handler, a touch stays with the object that took its beginning, and a key
 * is offered to the layers before the game. An event reaches its handler during the dispatch, so
 * each expectation comes after one.
 */
#include <gtest/gtest.h>

#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"

namespace dh {
namespace {

// Fixed-width text, so the tests do not depend on a font.
struct FixedMeasure : TextMeasure {
  // Half the font size per byte: four letters at size 12 measure 24 by 12. It counts bytes, not
  // characters, and never wraps a line.
  Point measure(const std::string& text, const TextStyle& style) override {
    return {static_cast<float>(text.size()) * style.size * 0.5f, style.size};
  }
};

// The order of the members matters: the stage is built with the measure and the input with the
// stage, so each must be declared after what it uses.
struct StageFixture : ::testing::Test {
  FixedMeasure measure;
  Stage stage{"/nonexistent-assets", measure};
  Input input{stage};
  std::vector<std::string> taps;

  // Here x and y are the centre, not a corner: an image 180 wide at x 120 reaches from 30 to 210.
  // The caller does not own the pointer; it must not be used once the image has been removed and
  // the garbage collected.
  Image* image(Group& parent, const std::string& name, float x, float y, float w, float h, bool handler) {
    Image* img = parent.add<Image>("images/" + name + ".png", w, h);
    img->x = x, img->y = y, img->name = name;
    // The name is captured by value because the handler runs long after this call, when the string
    // passed in may be gone.
    if (handler) img->onTap = [this, name](const TapEvent&) { taps.push_back(name); };
    return img;
  }
  // Dispatches at once, so the list of taps is up to date when this returns.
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
  // Opacity 0.01 looks like nothing on screen but still takes taps; exactly 0 or being invisible
  // stops them.
  const Case cases[] = {{1, true, true}, {0.01f, true, true}, {0, true, false}, {1, false, false}};
  for (const auto& c : cases) {
    taps.clear();
    Image* img = image(stage.root(), "b", 100, 100, 50, 50, true);
    img->alpha = c.alpha;
    img->isVisible = c.visible;
    tap(100, 100);
    EXPECT_EQ(taps.size(), c.takes ? 1u : 0u) << "alpha " << c.alpha << " visible " << c.visible;
    // Every case uses the same spot, so a leftover image would spoil the next one: the image of
    // the 0.01 case would take the tap that the case with opacity 0 expects to be lost.
    img->removeSelf();
    stage.collectGarbage();
  }
}

TEST_F(StageFixture, TapPassesThroughImagesWithoutHandlerToTheOneBelow) {
  // A stack as the settings panel has: the handler on the lowest image only.
  image(stage.root(), "lowest", 300, 150, 180, 60, true);
  // Nearly transparent is still tappable, so it is the missing handler that lets the tap through
  // here, not the opacity.
  image(stage.root(), "middle", 300, 150, 180, 60, false)->alpha = 0.01f;
  image(stage.root(), "top", 300, 150, 180, 60, false);
  tap(300, 150);
  EXPECT_EQ(taps, std::vector<std::string>{"lowest"});
  // A handler above takes the tap and it goes no further.
  image(stage.root(), "cover", 300, 150, 20, 20, true);
  tap(300, 150);
  // The cover was added last and so lies on top. Two entries in total mean one for each tap; a
  // third would show that the second tap also went on to the lowest image.
  EXPECT_EQ(taps.back(), "cover");
  EXPECT_EQ(taps.size(), 2u);
}

TEST_F(StageFixture, HitTestFollowsGroupTransformsAndEdges) {
  Group* g = stage.newGroup(stage.root());
  g->x = -480;  // a menu set slid away
  // The group's offset puts the centre at 120 - 480 = -360, so the image ends at -270 and a tap at
  // its own x of 120 misses it.
  image(*g, "away", 120, 150, 180, 60, true);
  tap(120, 150);
  EXPECT_TRUE(taps.empty());
  g->x = 0;
  // Half of 180 by 60 is 90 by 30, so this point lies exactly on the right and lower edges, which
  // count as inside. One unit further right is a miss.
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
  // The child keeps its handler and stays visible; switching off the group alone is enough to stop
  // the tap.
  old->takesInput = false;
  tap(240, 160);
  EXPECT_TRUE(taps.empty());
}

TEST_F(StageFixture, HandlerMayRemoveItsOwnObject) {
  Image* img = image(stage.root(), "self", 50, 50, 20, 20, false);
  // Set after creation because the handler needs the pointer to its own image.
  img->onTap = [img, this](const TapEvent&) {
    img->removeSelf();
    taps.push_back(img->name);  // still alive until the end of the frame
  };
  tap(50, 50);
  EXPECT_EQ(taps, std::vector<std::string>{"self"});
  // The group loses the child at once, while the object itself lives on until the garbage is
  // collected.
  EXPECT_EQ(stage.root().numChildren(), 0u);
  stage.collectGarbage();
  tap(50, 50);
  EXPECT_EQ(taps.size(), 1u);
}

// Each finger belongs to the object that took its "began": its moves and its "ended" go
// there, wherever the finger is by then, and only there.
TEST_F(StageFixture, AFingerStaysWithTheObjectThatTookItsBegan) {
  std::vector<std::string> seen;
  // Makes a handler that notes name, phase and finger, such as "left moved 1". The phase indexes
  // the array, so the names must stand in the order of the enum's values. The name is copied
  // because the handler outlives this call.
  const auto record = [&](const std::string& who) {
    return [&seen, who](const TouchEvent& e) {
      static const char* const phases[] = {"began", "moved", "ended"};
      seen.push_back(who + " " + phases[static_cast<int>(e.phase)] + " " + std::to_string(e.id));
    };
  };
  // The left image covers x from 0 to 80 and the right one from 400 to 480, so a touch at x 240
  // lands on neither.
  Image* left = image(stage.root(), "left", 40, 160, 80, 300, false);
  Image* right = image(stage.root(), "right", 440, 160, 80, 300, false);
  left->onTouch = record("left");
  right->onTouch = record("right");
  int listened = 0;
  input.addTouchListener([&](const TouchEvent&) { ++listened; });

  struct Case {
    const char* what;
    std::vector<TouchEvent> touches;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"lifted where it began",
       {{TouchPhase::Began, 40, 160, 1}, {TouchPhase::Ended, 40, 160, 1}},
       {"left began 1", "left ended 1"}},
      {"slid over to the other object and lifted there",
       {{TouchPhase::Began, 40, 160, 1}, {TouchPhase::Moved, 440, 160, 1}, {TouchPhase::Ended, 440, 160, 1}},
       {"left began 1", "left moved 1", "left ended 1"}},
      {"slid off onto nothing",
       {{TouchPhase::Began, 440, 160, 3}, {TouchPhase::Ended, 240, 160, 3}},
       {"right began 3", "right ended 3"}},
      {"two fingers cross over",
       {{TouchPhase::Began, 40, 160, 1},
        {TouchPhase::Began, 440, 160, 2},
        {TouchPhase::Ended, 40, 100, 2},
        {TouchPhase::Ended, 440, 100, 1}},
       {"left began 1", "right began 2", "right ended 2", "left ended 1"}},
      {"began on nothing, lifted on an object",
       {{TouchPhase::Began, 240, 160, 1}, {TouchPhase::Ended, 40, 160, 1}},
       {}},
      {"a lifted finger belongs to nothing",
       {{TouchPhase::Ended, 40, 160, 1}, {TouchPhase::Moved, 40, 160, 1}},
       {}},
  };
  // The cases share one input and reuse finger ids, so each must end with no finger held;
  // otherwise a touch of the next case could go to an object chosen in this one.
  for (const Case& c : cases) {
    seen.clear();
    listened = 0;
    for (const TouchEvent& e : c.touches) input.pushTouch(e);
    input.dispatchQueued();
    EXPECT_EQ(seen, c.expected) << c.what;
    EXPECT_EQ(listened, static_cast<int>(c.touches.size())) << "the listeners see every touch: " << c.what;
    EXPECT_EQ(input.touchFocus().fingersHeld(), 0u) << c.what;
  }
}

TEST_F(StageFixture, AFingerOnAnObjectThatIsGoneBelongsToNothing) {
  int ended = 0;
  Image* button = image(stage.root(), "button", 240, 160, 100, 100, false);
  // Adds 1 only for the lift; the beginning, which this button does receive, leaves the count at
  // 0.
  button->onTouch = [&](const TouchEvent& e) { ended += e.phase == TouchPhase::Ended; };
  input.pushTouch({TouchPhase::Began, 240, 160, 1});
  input.dispatchQueued();
  button->removeSelf();
  stage.collectGarbage();
  // Takes the same place as the destroyed button. The lift happens right over it, yet it must not
  // inherit a finger whose beginning it never saw.
  Image* under = image(stage.root(), "under", 240, 160, 100, 100, false);
  under->onTouch = [&](const TouchEvent&) { ++ended; };
  input.pushTouch({TouchPhase::Ended, 240, 160, 1});
  input.dispatchQueued();
  EXPECT_EQ(ended, 0);
}

// A modal layer answers the device keys first, the newest one first; what it takes never
// reaches the layers beneath it or the game's handler.
TEST_F(StageFixture, ModalLayersTakeTheKeysBeforeTheGame) {
  std::vector<std::string> seen;
  input.setKeyHandler([&](const KeyEvent& e) {
    seen.push_back("game " + e.keyName);
    return true;
  });
  const auto press = [&](const std::string& key) {
    input.pushKey({key, "down"});
    input.dispatchQueued();
  };
  // Returning false passes the key on, returning true ends its way. The id is needed to remove
  // this taker later.
  const long lower = input.addKeyTaker([&](const KeyEvent& e) {
    if (e.keyName != "back") return false;
    seen.push_back("lower back");
    return true;
  });
  const long upper = input.addKeyTaker([&](const KeyEvent& e) {
    if (e.keyName != "back") return false;
    seen.push_back("upper back");
    return true;
  });
  press("back");
  press("menu");  // not taken by the layers: the game has it
  // With the upper layer gone the same key falls to the lower one, and after that one is removed
  // too, to the game.
  input.removeKeyTaker(upper);
  press("back");
  input.removeKeyTaker(lower);
  press("back");
  EXPECT_EQ(seen, (std::vector<std::string>{"upper back", "game menu", "lower back", "game back"}));
}

}  // namespace
}  // namespace dh

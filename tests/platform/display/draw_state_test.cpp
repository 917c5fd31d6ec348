/*
 * Checks that Stage::drawState() changes when the visible picture changes and stays put otherwise.
 * One test applies a table of changes, each to a SmallScreen of its own, and compares the state
 * before and after. The others use the same screen as a fixture: one edits an object already
 * transparent, the other steps timers, transitions and sprites at 30 frames a second and reads the
 * state after each frame.
 */
#include <gtest/gtest.h>

#include "platform/display/stage.hpp"
#include "platform/motion/timers.hpp"
#include "platform/motion/transitions.hpp"

namespace dh {
namespace {

// Width is half the size per byte, so 12 bytes at size 14 measure 84 by 14, with no font involved.
struct FixedMeasure : TextMeasure {
  Point measure(const std::string& text, const TextStyle& style) override {
    return {static_cast<float>(text.size()) * style.size * 0.5f, style.size};
  }
};

// A small screen: a background, a caption, a sprite, a button inside a group and a hidden panel.
struct SmallScreen {
  // Comes before the stage, which is built with it: members are initialised in declaration order,
  // and the node pointers below need the stage in turn.
  FixedMeasure measure;
  Stage stage{"/nonexistent-assets", measure};
  Group* buttons = stage.newGroup(stage.root());
  Image* background = stage.newImage(stage.root(), "images/bg.png", 600, 400, 240, 160);
  Text* caption = stage.newText(stage.root(), "Coins: 1,000", 240, 20, 14);
  Sprite* car = stage.newSprite(stage.root(), "images/car.png", 30, 40, 4, {{"drive", 1, 4, 400, 0}});
  Rect* button = stage.newRect(*buttons, 100, 280, 120, 40, colors::black);
  Group* hidden = stage.newGroup(stage.root());
  Rect* hiddenRect = stage.newRect(*hidden, 240, 160, 300, 200, colors::white);

  SmallScreen() {
    hidden->isVisible = false;
    car->setSequence("drive");
  }
};

struct DrawStateFixture : ::testing::Test, SmallScreen {};

TEST(DrawState, EveryKindOfChangeShowsAndNothingElseDoes) {
  struct Case {
    const char* what;
    std::function<void(SmallScreen&)> change;
    bool shows;
  };
  const Case cases[] = {
      {"nothing", [](SmallScreen&) {}, false},
      {"a move", [](SmallScreen& f) { f.button->x += 0.5f; }, true},
      {"a turn", [](SmallScreen& f) { f.car->rotation = 12; }, true},
      {"a scale", [](SmallScreen& f) { f.buttons->setScale(1.1f); }, true},
      {"an opacity", [](SmallScreen& f) { f.background->alpha = 0.5f; }, true},
      {"hidden", [](SmallScreen& f) { f.caption->isVisible = false; }, true},
      {"a text", [](SmallScreen& f) { f.caption->setText("Coins: 1,001"); }, true},
      {"a text colour", [](SmallScreen& f) { f.caption->setColor(colors::black); }, true},
      {"a fill", [](SmallScreen& f) { f.button->fill = colors::white; }, true},
      {"a corner", [](SmallScreen& f) { f.button->cornerRadius = 6; }, true},
      {"another picture", [](SmallScreen& f) { f.background->file = "images/bg2.png"; }, true},
      {"a sprite frame", [](SmallScreen& f) { f.car->setFrame(3); }, true},
      {"drawing order", [](SmallScreen& f) { f.stage.root().moveToFront(f.background); }, true},
      {"a new object", [](SmallScreen& f) { f.stage.newRect(*f.buttons, 10, 10, 5, 5); }, true},
      {"a removed object", [](SmallScreen& f) { f.button->removeSelf(); }, true},
      // What is not drawn leaves no mark: a hidden panel, a transparent one.
      {"inside a hidden group", [](SmallScreen& f) { f.hiddenRect->x = 10; }, false},
      {"a transparent object",
       [](SmallScreen& f) {
         // The background was drawn until now, so losing it shows; moves of an unseen object are
         // tested in TransparentObjectsLeaveNoMark.
         f.background->alpha = 0;
         f.background->x = 0;
       },
       true},
      {"a name", [](SmallScreen& f) { f.button->name = "go"; }, false},
      {"a handler", [](SmallScreen& f) { f.button->onTap = [](const TapEvent&) {}; }, false},
  };
  for (const Case& c : cases) {
    SmallScreen f;
    const uint64_t before = f.stage.drawState();
    // Reading the state must not alter it, or the comparison after the change would prove nothing.
    EXPECT_EQ(f.stage.drawState(), before) << "the same tree twice";
    c.change(f);
    EXPECT_EQ(f.stage.drawState() != before, c.shows) << c.what;
  }
}

TEST_F(DrawStateFixture, TransparentObjectsLeaveNoMark) {
  background->alpha = 0;
  const uint64_t before = stage.drawState();
  background->x = 17;
  background->file = "images/other.png";
  EXPECT_EQ(stage.drawState(), before);
}

TEST_F(DrawStateFixture, TransitionsTimersAndSpritesShowFrameByFrame) {
  Transitions transitions;
  Timers timers;
  double now = 0;
  // Both clocks are set before timers fire, so a callback runs with transitions already at this
  // frame's time; the state is read last, once everything has moved.
  auto frame = [&] {
    now += 1000.0 / 30;
    timers.setNow(now);
    transitions.setNow(now);
    timers.runDue(now);
    transitions.update(now);
    stage.advance(1000.0 / 30);
    return stage.drawState();
  };
  // At rest: the same picture frame after frame.
  const uint64_t rest = frame();
  for (int i = 0; i < 30; ++i) ASSERT_EQ(frame(), rest) << "frame " << i;

  // A transition changes every frame it runs, then rests again.
  transitions.to(*button, {.x = 300}, {.timeMs = 300});
  uint64_t last = rest;
  // 300 ms at 33.3 ms a frame is nine frames, each expected to differ from the one before.
  for (int i = 0; i < 9; ++i) {
    // This now is a state, not the time: frame() still advances the outer one it captured.
    const uint64_t now = frame();
    EXPECT_NE(now, last) << "transition frame " << i;
    last = now;
  }
  // Slack for rounding: nine added steps may end a hair short of 300 ms.
  for (int i = 0; i < 3; ++i) frame();
  const uint64_t afterSlide = frame();
  EXPECT_EQ(frame(), afterSlide);

  // A timer that changes a text shows on the frame it fires, and only then.
  timers.after(100, [&] { caption->setText("Coins: 2,000"); });
  const uint64_t beforeTimer = frame();
  uint64_t fired = beforeTimer;
  // 100 ms is about three frames, one already spent on beforeTimer. The loop stops at the first
  // change, and its limit turns a timer that never fires into a failure.
  for (int i = 0; i < 4 && fired == beforeTimer; ++i) fired = frame();
  EXPECT_NE(fired, beforeTimer);
  EXPECT_EQ(frame(), fired);

  // A playing sprite shows each new frame.
  car->play();
  const uint64_t stillCar = frame();
  uint64_t moved = stillCar;
  // Four sheet frames in 400 ms are 100 ms each, so four more tries, 133 ms, must meet a change.
  for (int i = 0; i < 4 && moved == stillCar; ++i) moved = frame();
  EXPECT_NE(moved, stillCar);
}

}  // namespace
}  // namespace dh

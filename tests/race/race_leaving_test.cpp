// A race left while something of it is still under way: a second screen opened during the
// fade away from the race leaves nothing of the race that can be called back.
#include <gtest/gtest.h>

#include <string>

#include "platform/input/input.hpp"
#include "platform/platform.hpp"
#include "tests/support/headless_game.hpp"
#include "tests/support/race_buttons.hpp"
#include "tests/support/taps.hpp"

namespace dh::testing {
namespace {

using race::Control;

HeadlessGameOptions race(int layout) {
  return {.seed = 11, .ads = AdFill::None, .seedProfile = [layout](Profile& p) {
            p.setFlag("ShowAds", false);
            p.setNumber("ButConfig", layout);
          }};
}

// The race fades away towards the menu and, halfway, the car selection is opened over both.
void leaveTwiceInAFade(HeadlessGame& game) {
  ASSERT_EQ(game.run("open menu"), "ok");
  game.run("frames 3");
  ASSERT_EQ(game.run("open selectcar"), "ok");
}

TEST(RaceLeaving, TheGetReadyBlinkEndsWithTheRace) {
  // each half second of the countdown the blink turns round; leave at every point of it
  for (int frames = 0; frames <= 31; ++frames) {
    HeadlessGame game(race(1));
    game.run("open game");
    game.run("frames " + std::to_string(frames));
    leaveTwiceInAFade(game);
    game.wait(3000);  // every blink the race had started comes due
    EXPECT_EQ(game.scene(), "selectcar") << frames;
    EXPECT_EQ(game.run("objects").find("images/getready.png"), std::string::npos) << frames;
  }
}

TEST(RaceLeaving, AFingerHeldOnARaceControlIsLiftedAfterTheRaceHasGone) {
  struct Case {
    int layout;
    Control control;
    double at;  // ms into the race
  };
  const Case cases[] = {{2, Control::Throttle, 6000},
                        {2, Control::Left, 6000},
                        {3, Control::Brake, 2000},
                        {3, Control::Right, 7000}};
  for (const Case& c : cases) {
    HeadlessGame game(race(c.layout));
    game.run("open game");
    game.wait(c.at);
    const auto on = buttonOf(c.layout, c.control);
    ASSERT_EQ(game.run(touch("began", on, 5)), "ok");
    game.run(touch("moved", on, 5));
    leaveTwiceInAFade(game);
    // the finger, still down on where the control was, moves and is lifted
    EXPECT_EQ(game.run(touch("moved", on, 5)), "ok");
    EXPECT_EQ(game.run(touch("ended", on, 5)), "ok");
    game.wait(1000);
    EXPECT_EQ(game.scene(), "selectcar");
    EXPECT_EQ(game.platform().input.touchFocus().fingersHeld(), 0u);
  }
}

}  // namespace
}  // namespace dh::testing

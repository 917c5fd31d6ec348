// The keyboard and the pad in the race: a key holds one of the race's own controls as a
// finger would, so a race driven by keys records exactly the race that the same presses made
// on the screen record. Checked on the ghost race's recording "data.txt", byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/headless_game.hpp"
#include "tests/support/race_buttons.hpp"
#include "tests/support/taps.hpp"

using dh::AdFill;
using dh::race::Control;
using dh::testing::buttonOf;
using dh::testing::HeadlessGame;
namespace L = dh::race::layout;

namespace {

// A runner command given on a frame of the race (frame 0: the race has just opened; the green
// light comes on frame 150).
struct Step {
  int frame;
  std::string command;
};

constexpr int kRaceFrames = 330;

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a ghost race alone (a race being created, so it is recorded) in `layout`, giving the
// steps on their frames, then leaves it; the recording it wrote.
std::string recordedRace(int layout, const std::vector<Step>& steps) {
  HeadlessGame game({.seed = 5, .ads = AdFill::None});
  game.run("set ShowAds boolean false");
  game.run("set TrackID number 3");
  game.run("set MultiCar number 4");
  game.run("set MultiCarType number 4");
  game.run("set ButConfig number " + std::to_string(layout));
  game.ctx().globals.CreateRace = true;
  EXPECT_EQ(game.run("open game2"), "ok");
  size_t next = 0;
  for (int frame = 0; frame < kRaceFrames; ++frame) {
    for (; next < steps.size() && steps[next].frame == frame; ++next)
      EXPECT_EQ(game.run(steps[next].command), "ok") << steps[next].command;
    game.run("frames 1");
  }
  EXPECT_EQ(game.scene(), "game2");
  game.run("open menu");  // closes the recording
  game.wait(1000);
  return readAll(game.dataDir() / "data.txt");
}

std::string press(L::Place at, int finger) {
  return dh::testing::touch("began", at, finger);
}

std::string lift(L::Place at, int finger) {
  return dh::testing::touch("ended", at, finger);
}

struct Case {
  const char* what;
  int layout;
  std::vector<Step> keys;
  std::vector<Step> touches;  // the same presses on the screen
};

// Throttle held, a press on left, on right and on the brake, in layout 3.
const std::vector<Step> kLayout3Touches{
    {20, press(buttonOf(3, Control::Throttle), 2)}, {160, press(buttonOf(3, Control::Left), 3)},
    {185, lift(buttonOf(3, Control::Left), 3)},     {200, press(buttonOf(3, Control::Right), 4)},
    {240, lift(buttonOf(3, Control::Right), 4)},    {260, press(buttonOf(3, Control::Brake), 5)},
    {275, lift(buttonOf(3, Control::Brake), 5)},    {290, lift(buttonOf(3, Control::Throttle), 2)}};

// The same presses by key and by finger: layout 3 has steering at the left, layout 2 at the
// right, layout 1 the two halves of the screen.
const std::vector<Case> kCases{
    {"arrows and space, layout 3",
     3,
     {{20, "keydown up"},
      {160, "keydown left"},
      {185, "keyup left"},
      {200, "keydown right"},
      {240, "keyup right"},
      {260, "keydown space"},
      {275, "keyup space"},
      {290, "keyup up"}},
     kLayout3Touches},
    {"two keys on one control: it is held until the last is let go; layout 2",
     2,
     {{20, "keydown w"},
      {30, "keydown up"},
      {40, "keyup w"},
      {160, "keydown a"},
      {170, "keydown left"},
      {175, "keyup a"},
      {190, "keyup left"},
      {200, "keydown d"},
      {230, "keyup d"},
      {250, "keydown s"},
      {270, "keyup s"},
      {300, "keyup up"}},
     {{20, press(buttonOf(2, Control::Throttle), 2)},
      {160, press(buttonOf(2, Control::Left), 3)},
      {190, lift(buttonOf(2, Control::Left), 3)},
      {200, press(buttonOf(2, Control::Right), 4)},
      {230, lift(buttonOf(2, Control::Right), 4)},
      {250, press(buttonOf(2, Control::Brake), 5)},
      {270, lift(buttonOf(2, Control::Brake), 5)},
      {300, lift(buttonOf(2, Control::Throttle), 2)}}},
    {"the pad, layout 3",
     3,
     {{20, "keydown padThrottle"},
      {160, "keydown padLeft"},
      {185, "keyup padLeft"},
      {200, "keydown padRight"},
      {215, "keydown padA"},  // a second throttle key changes nothing
      {240, "keyup padRight"},
      {260, "keydown padBrake"},
      {275, "keyup padBrake"},
      {280, "keyup padA"},
      {290, "keyup padThrottle"}},
     kLayout3Touches},
    {"layout 1: the throttle is always on and there is no brake, so only steering acts",
     1,
     {{20, "keydown w"},
      {160, "keydown left"},
      {185, "keyup left"},
      {190, "keydown space"},
      {200, "keydown d"},
      {240, "keyup d"},
      {250, "keyup space"},
      {260, "keyup w"}},
     {{160, press(L::kSteerLeftPress, 3)},
      {185, lift(L::kSteerLeftPress, 3)},
      {200, press(L::kSteerRightPress, 4)},
      {240, lift(L::kSteerRightPress, 4)}}},
};

}  // namespace

TEST(RaceKeys, AKeyRaceRecordsTheSameRaceAsTheSamePressesOnTheScreen) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string byKeys = recordedRace(c.layout, c.keys);
    const std::string byTouches = recordedRace(c.layout, c.touches);
    const std::string untouched = recordedRace(c.layout, {});
    ASSERT_GT(byKeys.size(), 100u);
    EXPECT_EQ(byKeys, byTouches);
    EXPECT_NE(byKeys, untouched) << "the keys did not drive the car";
  }
}

// The race takes no touch while it fades in (frames 0 to about 12): a key pressed then and held
// presses its control as soon as the race takes input, as a key pressed just after would.
TEST(RaceKeys, AKeyHeldWhileTheRaceFadesInPressesItsControlOnceTheRaceTakesInput) {
  const std::vector<Step> heldFromTheFade{{1, "keydown up"}, {290, "keyup up"}};
  const std::vector<Step> pressedAfterIt{{20, "keydown up"}, {290, "keyup up"}};
  const std::string held = recordedRace(3, heldFromTheFade);
  EXPECT_NE(held, recordedRace(3, {})) << "the key held from the fade never pressed the throttle";
  EXPECT_EQ(held, recordedRace(3, pressedAfterIt));
}

TEST(RaceKeys, PauseKeysPauseAndResumeAndArrowsThenMoveOverThePausePanel) {
  HeadlessGame game({.seed = 5, .ads = AdFill::None});
  game.run("set ShowAds boolean false");
  game.run("set ButConfig number 3");
  game.run("open game");
  game.wait(6000);  // past the green light
  ASSERT_EQ(game.run("time"), game.run("time"));
  for (const char* key : {"p", "padStart"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(game.run(std::string("keydown ") + key), "ok");
    EXPECT_EQ(game.run(std::string("keyup ") + key), "ok");
    const std::string pausedTexts = game.run("texts");
    game.wait(1000);
    EXPECT_EQ(game.run("texts"), pausedTexts) << "the race clock ran on while paused";
    // paused, the arrows are the pause panel's: the focus shows on one of its buttons
    EXPECT_EQ(game.run("key down"), "ok");
    EXPECT_NE(game.run("focus"), "none");
    EXPECT_EQ(game.run(std::string("keydown ") + key), "ok");
    EXPECT_EQ(game.run(std::string("keyup ") + key), "ok");
    game.wait(1000);
    EXPECT_NE(game.run("texts"), pausedTexts) << "the race did not go on";
  }
}

TEST(RaceKeys, TheFocusStaysOffTheRaceUntilThePlayerAsksForIt) {
  HeadlessGame game({.seed = 5, .ads = AdFill::None});
  game.run("set ShowAds boolean false");
  game.run("set ButConfig number 2");
  game.run("open menu");
  game.wait(1500);
  EXPECT_EQ(game.run("key tab"), "ok");  // the player came through the menus by keys
  ASSERT_NE(game.run("focus"), "none");
  game.run("open game");
  game.wait(6000);  // the countdown and past the green light
  EXPECT_EQ(game.run("focus"), "none") << "the highlight came back over the race by itself";
  EXPECT_EQ(game.run("key tab"), "ok");
  EXPECT_NE(game.run("focus"), "none") << "Tab shows the focus in the race too";
  EXPECT_EQ(game.run("keydown up"), "ok");
  game.wait(500);
  EXPECT_EQ(game.run("focus"), "none") << "driving by keys hides it again";
  EXPECT_EQ(game.run("keyup up"), "ok");
  game.wait(1000);
  EXPECT_EQ(game.run("focus"), "none");
}

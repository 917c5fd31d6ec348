// The race in windows of every shape, and the race when the app is interrupted.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/display/letterbox.hpp"
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "tests/support/headless_game.hpp"
#include "tests/support/race_buttons.hpp"
#include "tests/support/screen_boxes.hpp"
#include "tests/support/taps.hpp"

namespace dh::testing {
namespace {

namespace layout = race::layout;
using race::Control;

const WindowSize kWindows[] = {{1024, 768}, {960, 640}, {1280, 720}, {844, 390}, {2560, 1080}};

std::string named(const WindowSize& w) {
  return std::to_string(w.width) + "x" + std::to_string(w.height);
}

HeadlessGameOptions raceIn(WindowSize w, int layout, bool ads = false) {
  return {.seed = 7,
          .ads = ads ? AdFill::Fill : AdFill::None,
          .seedProfile =
              [layout, ads](Profile& p) {
                p.setFlag("ShowAds", ads);
                p.setNumber("ButConfig", layout);
                p.setNumber("TrackID", 1);
              },
          .window = w};
}

const Letterbox& screenOf(HeadlessGame& game) {
  return game.platform().screen.fit();
}

// The box of the race control drawn from `file`.
Box buttonBox(HeadlessGame& game, const std::string& file) {
  for (const Shown& s : drawnObjects(game.platform().sceneLayer))
    if (s.what == file) return s.box;
  ADD_FAILURE() << file << " is not drawn";
  return {};
}

// The player's car's place in the world ("myCar X Y HEADING").
std::string playerCar(HeadlessGame& game) {
  const std::string cars = game.run("cars");
  return cars.substr(0, cars.find(" |"));
}

// A text's place on the screen, as `texts` lists it ("Lap: 0/5" 82.4 11).
std::string textPlace(HeadlessGame& game, const std::string& prefix) {
  const std::string texts = game.run("texts");
  const size_t at = texts.find("\"" + prefix);
  if (at == std::string::npos) return "none";
  const size_t close = texts.find('"', at + 1);
  return texts.substr(close + 2, texts.find(" |", close) - close - 2);
}

TEST(RaceScreen, TheButtonsStandWholeInTheScreensBottomCornersWhereTheThumbsRest) {
  const char* files[] = {"images/butturnl.png", "images/butturnr.png", "images/butgo.png",
                         "images/butbrake.png"};
  for (const WindowSize& w : kWindows) {
    for (int layout : {2, 3}) {
      HeadlessGame game(raceIn(w, layout));
      game.run("open game");
      game.wait(500);
      const Letterbox& screen = screenOf(game);
      float leftmost = 1e9f, rightmost = -1e9f;
      for (const char* file : files) {
        const Box b = buttonBox(game, file);
        EXPECT_TRUE(b.within({screen.left(), screen.top(), screen.right(), screen.bottom()}))
            << file << " layout " << layout << " at " << named(w);
        EXPECT_NEAR(b.y1, screen.bottom(), 0.01) << file << " stands on the bottom edge at " << named(w);
        leftmost = std::min(leftmost, b.x0), rightmost = std::max(rightmost, b.x1);
      }
      // as far from the side edges as on a screen of the content area's own shape
      EXPECT_NEAR(leftmost - screen.left(), 40, 0.01) << named(w);
      EXPECT_NEAR(screen.right() - rightmost, 40, 0.01) << named(w);
    }
  }
}

TEST(RaceScreen, AThumbOnTheButtonsWhereTheyStandDrivesTheCar) {
  for (const WindowSize& w : {WindowSize{844, 390}, WindowSize{1024, 768}, WindowSize{2560, 1080}}) {
    HeadlessGame game(raceIn(w, 2));
    game.run("open game");
    game.wait(5500);  // past the green light
    const Letterbox& s = screenOf(game);
    const std::string before = playerCar(game);
    game.run(touch("began", buttonOf(2, Control::Throttle, s.left(), s.right(), s.bottom()), 1));
    game.run(touch("began", buttonOf(2, Control::Left, s.left(), s.right(), s.bottom()), 2));
    game.wait(1500);
    EXPECT_NE(playerCar(game), before) << named(w);
    game.run(touch("ended", buttonOf(2, Control::Throttle, s.left(), s.right(), s.bottom()), 1));
    game.run(touch("ended", buttonOf(2, Control::Left, s.left(), s.right(), s.bottom()), 2));
  }
}

TEST(RaceScreen, AWindowResizedDuringARaceLaysTheBarAndTheButtonsOutAgain) {
  struct Case {
    WindowSize from, to;
  };
  const Case cases[] = {{{1024, 768}, {844, 390}}, {{844, 390}, {1024, 768}}, {{960, 640}, {2560, 1080}}};
  for (const Case& c : cases) {
    HeadlessGame game(raceIn(c.from, 3));
    game.run("open game");
    game.wait(2000);
    game.run("window " + named(c.to));
    game.wait(100);
    HeadlessGame fresh(raceIn(c.to, 3));
    fresh.run("open game");
    fresh.wait(2100);
    // laid out as a race that opened in the new window
    for (const char* text : {"Lap: ", "Position: ", "Best Lap: ", "Last Lap: ", "Total Time:"})
      EXPECT_EQ(textPlace(game, text), textPlace(fresh, text))
          << text << " " << named(c.from) << " to " << named(c.to);
    for (const char* file : {"images/butturnl.png", "images/butgo.png", "images/pause.png"}) {
      const Box moved = buttonBox(game, file), opened = buttonBox(fresh, file);
      EXPECT_NEAR(moved.x0, opened.x0, 0.01) << file << " " << named(c.to);
      EXPECT_NEAR(moved.y0, opened.y0, 0.01) << file << " " << named(c.to);
    }
  }
}

// --- the app interrupted -----------------------------------------------------------------

bool pausePanelShown(HeadlessGame& game) {
  return game.run("objects").find("images/butcontinue.png") != std::string::npos;
}

TEST(RaceInterruption, TheRacePausesSilentAndWaitsUntilThePlayerGoesOn) {
  HeadlessGame game(raceIn({844, 390}, 1));
  game.run("open game");
  game.wait(6000);
  game.run("autopilot on");
  game.wait(4000);  // racing, the clock running, the engine loud
  ASSERT_NE(game.run("sounds").find("channel 1 audio/engine.wav looping"), std::string::npos);
  ASSERT_EQ(game.run("interrupt"), "ok");
  EXPECT_TRUE(pausePanelShown(game));
  EXPECT_EQ(game.run("sounds"), "none");
  const std::string cars = game.run("cars");
  game.wait(5000);  // the player is away: nothing moves, nothing sounds
  EXPECT_EQ(game.run("cars"), cars);
  EXPECT_TRUE(pausePanelShown(game));
  EXPECT_EQ(game.run("sounds"), "none");
  // another interruption while paused changes nothing
  game.run("interrupt");
  EXPECT_TRUE(pausePanelShown(game));
  // Continue goes on
  game.run(tap(layout::kContinueButton));
  game.wait(1000);
  EXPECT_FALSE(pausePanelShown(game));
  EXPECT_NE(game.run("cars"), cars);
  EXPECT_NE(game.run("sounds").find("channel 1 audio/engine.wav looping"), std::string::npos);
}

TEST(RaceInterruption, InTheCountdownTheGreenLightWaitsToo) {
  HeadlessGame game(raceIn({844, 390}, 1));
  game.run("open game");
  game.wait(2000);
  game.run("interrupt");
  EXPECT_TRUE(pausePanelShown(game));
  const std::string cars = game.run("cars");
  game.wait(8000);  // the green light's time passes while away
  EXPECT_EQ(game.run("cars"), cars);
  game.run(tap(layout::kContinueButton));
  EXPECT_FALSE(pausePanelShown(game));
  // the countdown goes on where it stopped: its last three seconds still to come
  game.wait(2500);
  EXPECT_EQ(game.run("cars"), cars);
  game.wait(1500);  // the green light came: layout 1's throttle is always on
  EXPECT_NE(game.run("cars"), cars);
}

TEST(RaceInterruption, TheProfileIsSavedAtTheMomentOnAnyScreen) {
  for (const char* scene : {"game", "menu", "selectcar"}) {
    HeadlessGame game(raceIn({960, 640}, 2));
    game.run(std::string("open ") + scene);
    game.wait(3000);
    Profile profile = game.profile();
    profile.setNumber("Coins", 4321);  // changed, not yet saved
    game.run("interrupt");
    // what another launch of the game would find
    KeyValueStore onDisk(game.dataDir());
    const auto coins = onDisk.open("scores").get("Coins");
    ASSERT_TRUE(coins) << scene;
    EXPECT_EQ(describeValue(coins), "number 4321") << scene;
  }
}

}  // namespace
}  // namespace dh::testing

// A finger stays with the control it pressed: sliding off a steering button and lifting the
// finger somewhere else still lets the button go, and the car stops turning.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/garage_game.hpp"
#include "tests/support/race_buttons.hpp"

namespace dh::testing {
namespace {

// Layout 2: turn left, throttle.
const std::string kLeftButton = spot(buttonOf(2, race::Control::Left));
const std::string kThrottle = spot(buttonOf(2, race::Control::Throttle));

double heading(HeadlessGame& game) {
  Node* car = findNode(game.ctx().scenes.view(), [](const Node& n) { return n.name == "myCar"; });
  return car ? car->rotation : NAN;
}

// How far the car turns in one second from now.
double turnOverASecond(HeadlessGame& game) {
  const double before = heading(game);
  game.wait(1000);
  double turned = std::fmod(std::abs(heading(game) - before), 360.0);
  return std::min(turned, 360 - turned);
}

TEST(TouchFocus, AFingerThatSlidOffTheSteeringButtonStillReleasesIt) {
  const struct {
    const char* what;
    std::vector<std::string> release;  // what the steering finger does after a second of turning
    bool turnsOn;
  } cases[] = {
      {"lifted on the button", {"touch ended " + kLeftButton + " 1"}, false},
      {"slid off to the middle of the screen and lifted there",
       {"touch moved 300 250 1", "touch moved 240 160 1", "touch ended 240 160 1"},
       false},
      {"slid onto the throttle and lifted there",
       {"touch moved " + kThrottle + " 1", "touch ended " + kThrottle + " 1"},
       false},
      {"slid off but still down", {"touch moved 240 160 1"}, true},
  };
  double releasedTurn = NAN;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessGame game({.seed = 3, .ads = AdFill::None});
    for (const char* setup :
         {"set ShowAds boolean false", "set ButConfig number 2", "set TrackID number 1",
          "set-global GameType text Single", "set-global CarTyper text \"\"", "open game"})
      ASSERT_EQ(game.run(setup), "ok");
    game.wait(5500);  // past the green light
    ASSERT_EQ(game.run(std::string("touch began ") + kThrottle + " 2"), "ok");
    ASSERT_EQ(game.run(std::string("touch began ") + kLeftButton + " 1"), "ok");
    EXPECT_GT(turnOverASecond(game), 30) << "the held button turns the car";
    for (const auto& step : c.release) ASSERT_EQ(game.run(step), "ok");
    game.wait(1500);  // the car straightens itself after a release
    // A held button turns the car 90 degrees a second. A released one leaves what the car
    // does by itself (it straightens, it slides), the same wherever the finger was lifted:
    // the run is seeded, so the same to the last bit.
    const double turned = turnOverASecond(game);
    if (std::isnan(releasedTurn)) releasedTurn = turned;  // the first case: lifted on the button
    if (c.turnsOn)
      EXPECT_GT(turned, releasedTurn + 30);
    else
      EXPECT_DOUBLE_EQ(turned, releasedTurn) << "as if lifted on the button";
  }
}

}  // namespace
}  // namespace dh::testing

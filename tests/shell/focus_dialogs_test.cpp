// The keyboard's focus where a screen changes under it: a dialog opened over the focused
// button, a button dimmed while focused, and the ring beside the labels around the buttons.
#include <gtest/gtest.h>

#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/platform.hpp"
#include "tests/support/headless_game.hpp"
#include "tests/support/screen_boxes.hpp"

namespace dh::testing {
namespace {

HeadlessGameOptions onKeys() {
  return {.seed = 3,
          .ads = AdFill::None,
          .seedProfile = [](Profile& p) { p.setFlag("ShowAds", false); },
          .keyboard = true};
}

std::string focusedName(HeadlessGame& game) {
  const std::string answer = game.run("focus");
  return answer.substr(0, answer.find(' '));
}

void tabTo(HeadlessGame& game, const std::string& name) {
  for (int i = 0; i < 40 && focusedName(game) != name; ++i) game.run("key tab");
  ASSERT_EQ(focusedName(game), name);
}

TEST(FocusDialogs, ADialogTakesTheFocusAndGivesItBackToTheButtonItCovered) {
  struct Case {
    const char* from;        // the menu's button focused when the question comes
    const char* answerKeys;  // keys pressed with the dialog open
    bool quits;
  };
  const Case cases[] = {{"butsettings", "enter", true},
                        {"butleader", "tab enter", false},  // Cancel
                        {"butinfo", "back", false},         // the back key closes it as Cancel does
                        {"butmulti", "right enter", false}};
  for (const Case& c : cases) {
    HeadlessGame game(onKeys());
    game.run("open menu");
    game.wait(1000);
    tabTo(game, c.from);
    game.run("key back");  // "Exit Game?"
    game.wait(100);
    ASSERT_NE(game.run("alert"), "none");
    EXPECT_NE(focusedName(game), c.from) << "the ring is not left on the button behind the dialog";
    std::string keys = c.answerKeys;
    for (size_t at = 0; at != std::string::npos;) {
      const size_t end = keys.find(' ', at);
      game.run("key " + keys.substr(at, end == std::string::npos ? end : end - at));
      at = end == std::string::npos ? end : end + 1;
    }
    EXPECT_EQ(game.platform().device.quitRequested(), c.quits) << c.from << " " << c.answerKeys;
    if (c.quits) continue;
    game.wait(500);
    EXPECT_EQ(game.run("alert"), "none");
    EXPECT_EQ(focusedName(game), c.from) << c.answerKeys;
  }
}

TEST(FocusDialogs, AButtonDimmedUnderTheFocusLetsItGo) {
  // the car selection's right arrow dims on the last car, the left on the first
  HeadlessGame game(onKeys());
  game.run("set-global GameType text Single");
  game.run("open selectcar");
  game.wait(1000);
  tabTo(game, "butright");
  for (int i = 0; i < 11; ++i) {
    game.run("key enter");
    game.wait(600);
  }
  EXPECT_NE(game.run("objects").find("images/butright.png 442 160 60x60 0.5"), std::string::npos)
      << game.run("objects");
  game.wait(300);
  const std::string now = focusedName(game);
  EXPECT_NE(now, "butright");
  EXPECT_NE(now, "none");
}

TEST(FocusDialogs, TheRingStaysOnItsButtonClearOfTheLabelsAboveIt) {
  struct Case {
    const char* scene;
    const char* gameType;
  };
  const Case cases[] = {{"selectcar", "Single"}, {"selecttrack", "Single"}, {"champstart", "Champ"}};
  for (const Case& c : cases) {
    HeadlessGame game(onKeys());
    game.run(std::string("set-global GameType text ") + c.gameType);
    game.run(std::string("open ") + c.scene);
    game.wait(1000);
    game.run("key tab");
    const std::string first = focusedName(game);
    for (int i = 0; i < 12; ++i) {
      Node* focused = game.platform().input.focusNavigator().focused();
      ASSERT_NE(focused, nullptr) << c.scene;
      FocusNavigator::Box button;
      ASSERT_TRUE(FocusNavigator::contentBox(*focused, button));
      for (const Shown& bar : drawnObjects(game.platform().focusLayer)) {
        EXPECT_TRUE(bar.box.within({button.x0, button.y0, button.x1, button.y1}))
            << c.scene << " " << focusedName(game) << ": " << describe(bar);
      }
      game.run("key tab");
      if (focusedName(game) == first) break;
    }
  }
}

}  // namespace
}  // namespace dh::testing

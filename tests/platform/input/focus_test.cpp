// The keyboard focus over a stage: which objects count as buttons, the reading order, the
// arrows' moves and the confirm key.
#include <gtest/gtest.h>

#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"

namespace dh {
namespace {

struct FixedMeasure : TextMeasure {
  Point measure(const std::string& text, const TextStyle& style) override {
    return {static_cast<float>(text.size()) * style.size * 0.5f, style.size};
  }
};

struct FocusFixture : ::testing::Test {
  FixedMeasure measure;
  Stage stage{"/nonexistent-assets", measure};
  Input input{stage};
  Group& scene = *stage.newGroup(stage.root());
  Group& top = *stage.newGroup(stage.root());
  std::vector<std::string> taps;

  FocusFixture() { input.focusNavigator().showIn(top); }

  Image* button(Group& parent, const std::string& name, float x, float y, float w = 60, float h = 40) {
    Image* img = parent.add<Image>("images/" + name + ".png", w, h);
    img->x = x, img->y = y, img->name = name;
    img->onTap = [this, name](const TapEvent&) { taps.push_back(name); };
    return img;
  }
  std::string key(const std::string& name) {
    input.pushKey({name, "down"});
    input.pushKey({name, "up"});
    input.dispatchQueued();
    input.focusNavigator().update();
    Node* f = input.focusNavigator().focused();
    return f ? f->name : "none";
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (Node* n : input.focusNavigator().buttons()) out.push_back(n->name);
    return out;
  }
};

TEST_F(FocusFixture, ButtonsAreWhatATapAtTheirCentreWouldReachInReadingOrder) {
  button(scene, "right", 400, 52);  // a little lower than "left", still on its row
  button(scene, "left", 80, 50);
  button(scene, "middle", 240, 60, 100, 60);
  button(scene, "below", 240, 200);
  button(scene, "hidden", 100, 150)->isVisible = false;
  button(scene, "clear", 160, 150)->alpha = 0;
  button(scene, "dimmed", 220, 150)->alpha = 0.5f;
  button(scene, "faint", 280, 150)->alpha = 0.01f;  // looks hidden, still takes taps
  button(scene, "away", -300, 150);                 // a set slid off the screen
  button(scene, "covered", 400, 280);
  button(scene, "cover", 400, 280, 80, 60);  // drawn over "covered", takes its taps
  Image* label = scene.add<Image>("images/label.png", 80, 60);
  label->x = 240, label->y = 200;  // over "below", but without a handler taps pass through
  Group& deaf = *stage.newGroup(scene);
  deaf.takesInput = false;
  button(deaf, "fading", 40, 280);
  Rect* catcher = stage.newRect(scene, 240, 160, 2000, 2000);  // a dialog's backdrop, under everything
  scene.insertAt(0, scene.detach(catcher));
  catcher->onTap = [](const TapEvent&) {};
  EXPECT_EQ(names(), (std::vector<std::string>{"left", "middle", "right", "faint", "below", "cover"}));
}

TEST_F(FocusFixture, TabGoesRoundInReadingOrderAndTheArrowsMoveThatWay) {
  // a menu: a column of wide buttons at the left, a column of small ones at the right
  button(scene, "single", 120, 150, 180, 60);
  button(scene, "online", 120, 215, 180, 60);
  button(scene, "shop", 58, 280);
  button(scene, "settings", 120, 280);
  button(scene, "more", 420, 150);
  button(scene, "info", 420, 280);
  EXPECT_EQ(key("tab"), "single") << "the first key shows the focus on the first button";
  const std::vector<std::string> round{"more", "online", "shop", "settings", "info", "single"};
  for (const std::string& expected : round) EXPECT_EQ(key("tab"), expected);
  EXPECT_EQ(key("backtab"), "info");
  struct Move {
    const char* key;
    const char* to;
  };
  const Move moves[] = {
      {"up", "more"},          {"left", "single"},
      {"down", "online"},      {"down", "settings"},
      {"left", "shop"},        {"left", "online"},  // nothing further left: one back in reading order
      {"padDown", "settings"}, {"padRight", "info"},
      {"padUp", "more"},       {"right", "online"},  // nothing right of it: one on in reading order
      {"padLeft", "shop"},
  };
  for (const Move& m : moves) EXPECT_EQ(key(m.key), m.to) << m.key;
}

TEST_F(FocusFixture, ConfirmTapsTheFocusedButtonAndATouchHidesTheFocus) {
  button(scene, "one", 100, 100);
  button(scene, "two", 300, 100);
  EXPECT_EQ(key("enter"), "one") << "with nothing focused, confirm only shows the focus";
  EXPECT_TRUE(taps.empty());
  key("right");
  key("enter");
  key("padA");
  EXPECT_EQ(taps, (std::vector<std::string>{"two", "two"}));
  EXPECT_TRUE(input.focusNavigator().focused());
  input.focusNavigator().hide();
  EXPECT_EQ(input.focusNavigator().focused(), nullptr);
  // the game's own keys pass on to the key handler
  std::vector<std::string> handled;
  input.setKeyHandler([&](const KeyEvent& e) {
    handled.push_back(e.keyName);
    return true;
  });
  key("back");
  key("p");
  EXPECT_EQ(handled, (std::vector<std::string>{"back", "back", "p", "p"}));
}

TEST_F(FocusFixture, TheFocusFollowsItsButtonAndComesBackWhenItsButtonGoes) {
  Image* a = button(scene, "a", 100, 100);
  button(scene, "b", 300, 100);
  key("tab");
  a->x = 140;  // a slide moves the button: the highlight goes with it
  input.focusNavigator().update();
  FocusNavigator::Box ring, box;
  ASSERT_TRUE(FocusNavigator::contentBox(*top.children().front(), ring));
  ASSERT_TRUE(FocusNavigator::contentBox(*a, box));
  EXPECT_NEAR(ring.centre().x, 140, 0.01);
  // the ring lies on the button itself, so it crosses no label beside it
  EXPECT_GT(ring.x0, box.x0);
  EXPECT_LT(ring.x1, box.x1);
  EXPECT_GT(ring.y0, box.y0);
  EXPECT_LT(ring.y1, box.y1);
  a->removeSelf();
  stage.collectGarbage();
  EXPECT_EQ(input.focusNavigator().focused(), nullptr);
  for (int frame = 0; frame < 30; ++frame) input.focusNavigator().update();
  ASSERT_NE(input.focusNavigator().focused(), nullptr) << "the screen settled: the focus is back";
  EXPECT_EQ(input.focusNavigator().focused()->name, "b");
}

}  // namespace
}  // namespace dh

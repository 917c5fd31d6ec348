// A gamepad as keys: buttons by their names, sticks and triggers pressed beyond a dead zone and
// let go only well inside it, a key held by two sources changing once, and an unplugged pad
// letting go of everything.
#include <gtest/gtest.h>

#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "platform/input/pad_input.hpp"

namespace dh {
namespace {

struct FixedMeasure : TextMeasure {
  Point measure(const std::string& text, const TextStyle& style) override {
    return {static_cast<float>(text.size()) * style.size * 0.5f, style.size};
  }
};

struct PadFixture : ::testing::Test {
  FixedMeasure measure;
  Stage stage{"/nonexistent-assets", measure};
  Input input{stage};
  PadInput pad{input};
  std::vector<std::string> keys;
  PadFixture() {
    input.addKeyTaker([this](const KeyEvent& e) {
      keys.push_back(e.keyName + " " + e.phase);
      return true;
    });
  }
  std::vector<std::string> take() {
    input.dispatchQueued();
    return std::exchange(keys, {});
  }
};

TEST_F(PadFixture, ButtonsAreKeysAndBIsTheBackKey) {
  const std::pair<PadButton, const char*> cases[] = {
      {PadButton::A, "padA"},         {PadButton::B, "back"},         {PadButton::X, "padX"},
      {PadButton::Y, "padY"},         {PadButton::Start, "padStart"}, {PadButton::Left, "padLeft"},
      {PadButton::Right, "padRight"}, {PadButton::Up, "padUp"},       {PadButton::Down, "padDown"},
  };
  for (const auto& [button, key] : cases) {
    pad.button(button, true);
    pad.button(button, true);  // a repeated report changes nothing
    pad.button(button, false);
    EXPECT_EQ(take(), (std::vector<std::string>{std::string(key) + " down", std::string(key) + " up"}));
  }
}

TEST_F(PadFixture, SticksAndTriggersPressBeyondTheDeadZoneAndLetGoWellInsideIt) {
  struct Move {
    PadAxis axis;
    float value;
    std::vector<std::string> keys;
  };
  const Move moves[] = {
      {PadAxis::LeftX, 0.2f, {}},  // a resting stick's drift
      {PadAxis::LeftX, 0.6f, {"padRight down"}},
      {PadAxis::LeftX, 0.4f, {}},  // inside the press point, not yet let go
      {PadAxis::LeftX, -0.7f, {"padRight up", "padLeft down"}},
      {PadAxis::LeftX, 0, {"padLeft up"}},
      {PadAxis::LeftY, 0.9f, {"padDown down"}},
      {PadAxis::LeftY, -0.9f, {"padDown up", "padUp down"}},
      {PadAxis::LeftY, 0.1f, {"padUp up"}},
      {PadAxis::RightTrigger, 0.45f, {}},
      {PadAxis::RightTrigger, 1, {"padThrottle down"}},
      {PadAxis::LeftTrigger, 0.8f, {"padBrake down"}},
      {PadAxis::RightTrigger, 0.1f, {"padThrottle up"}},
      {PadAxis::LeftTrigger, 0, {"padBrake up"}},
  };
  for (const Move& m : moves) {
    pad.axis(m.axis, m.value);
    EXPECT_EQ(take(), m.keys) << m.value;
  }
}

TEST_F(PadFixture, AKeyHeldByTheDpadAndTheStickChangesOnceAndAnUnplugLetsAllGo) {
  pad.button(PadButton::Left, true);
  pad.axis(PadAxis::LeftX, -1);
  pad.button(PadButton::Left, false);  // the stick still holds it
  EXPECT_EQ(take(), (std::vector<std::string>{"padLeft down"}));
  pad.axis(PadAxis::LeftX, 0);
  EXPECT_EQ(take(), (std::vector<std::string>{"padLeft up"}));
  pad.button(PadButton::A, true);
  pad.axis(PadAxis::RightTrigger, 1);
  take();
  pad.unplugged();
  auto released = take();
  std::sort(released.begin(), released.end());
  EXPECT_EQ(released, (std::vector<std::string>{"padA up", "padThrottle up"}));
}

}  // namespace
}  // namespace dh

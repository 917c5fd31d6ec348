#include <gtest/gtest.h>

#include <vector>

#include "platform/display/shapes.hpp"
#include "platform/motion/frame_clock.hpp"
#include "platform/motion/timers.hpp"
#include "platform/motion/transitions.hpp"

namespace dh {
namespace {

// Runs frames of the virtual clock, timers first, as the frame loop does.
struct Clocked {
  FrameClock clock;
  Timers timers;
  Transitions transitions;
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.tick();
      timers.setNow(clock.now());
      transitions.setNow(clock.now());
      timers.runDue(clock.now());
      transitions.setNow(clock.now());
      transitions.update(clock.now());
      clock.runListeners();
    }
  }
};

TEST(Timers, FireOnTheFrameTheyAreDueAndChainWithoutDrift) {
  Clocked c;
  std::vector<std::pair<std::string, double>> fired;
  c.timers.after(500, [&] {
    fired.push_back({"first", c.timers.now()});
    // Started from inside a timer: counts from the exact due time of the first.
    c.timers.after(2000, [&] { fired.push_back({"second", c.timers.now()}); });
  });
  c.frames(14);  // 466.7 ms
  EXPECT_TRUE(fired.empty());
  c.frames(1);  // 500 ms
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_DOUBLE_EQ(fired[0].second, 500);
  c.frames(59);
  EXPECT_EQ(fired.size(), 1u);
  c.frames(1);  // 2500 ms
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_DOUBLE_EQ(fired[1].second, 2500);
}

TEST(Timers, CancelRepeatAndOwners) {
  Clocked c;
  int cancelled = 0, repeated = 0, owned = 0;
  const TimerId id = c.timers.after(100, [&] { ++cancelled; });
  c.timers.cancel(id);
  c.timers.every(
      100, [&] { ++repeated; }, 3);
  auto owner = std::make_shared<char>(0);
  c.timers.after(
      200, [&] { ++owned; }, owner);
  owner.reset();  // the owner is gone before the timer is due
  c.frames(30);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(repeated, 3);
  EXPECT_EQ(owned, 0);
  EXPECT_EQ(c.timers.count(), 0u);
}

TEST(Transitions, EaseDelayAndLandExactlyOnTheEnd) {
  Clocked c;
  Group root;
  Image* img = root.add<Image>("images/x.png", 10, 10);
  img->x = -360;
  bool done = false;
  c.transitions.to(
      *img, {.x = 120.0f},
      {.timeMs = 500, .delayMs = 300, .easing = easing::inOutExpo, .onComplete = [&] { done = true; }});
  c.frames(9);  // 300 ms: the delay is just over
  EXPECT_FLOAT_EQ(img->x, -360);
  c.frames(8);  // 566.7 ms: progress 0.533, past the middle
  EXPECT_NEAR(img->x, -360 + 480 * easing::inOutExpo((566.6666 - 300) / 500), 0.05);
  EXPECT_FALSE(done);
  c.frames(7);  // 800 ms
  EXPECT_FLOAT_EQ(img->x, 120);
  EXPECT_TRUE(done);
}

TEST(Transitions, ChainedTransitionStartsAtTheExactEndOfThePrevious) {
  Clocked c;
  Group root;
  Image* img = root.add<Image>("images/x.png", 10, 10);
  // 50 ms ends between frames (33.3 and 66.7); the chained one must still end at 150 ms.
  c.transitions.to(*img, {.x = 100.0f},
                   {.timeMs = 50, .delayMs = 0, .easing = easing::linear, .onComplete = [&] {
                      c.transitions.to(*img, {.y = 100.0f}, {.timeMs = 100});
                    }});
  c.frames(2);  // 66.7 ms: y is 16.7 ms into its 100 ms
  EXPECT_NEAR(img->y, 100 * (66.6667 - 50) / 100, 0.01);
  c.frames(3);  // 166.7 ms
  EXPECT_FLOAT_EQ(img->y, 100);
}

TEST(Transitions, ObjectRemovedMidwayIsDroppedSafely) {
  Clocked c;
  auto root = std::make_unique<Group>();
  Image* img = root->add<Image>("images/x.png", 10, 10);
  bool done = false;
  c.transitions.to(
      *img, {.alpha = 0.0f},
      {.timeMs = 500, .delayMs = 0, .easing = easing::linear, .onComplete = [&] { done = true; }});
  c.frames(3);
  root.reset();  // the image is destroyed with its group
  c.frames(20);
  EXPECT_FALSE(done);
  EXPECT_EQ(c.transitions.count(), 0u);
}

TEST(FrameClock, ListenersRunInOrderAndMayRemoveThemselves) {
  FrameClock clock;
  std::vector<int> order;
  ListenerId second = 0;
  clock.addFrameListener([&] { order.push_back(1); });
  second = clock.addFrameListener([&] {
    order.push_back(2);
    clock.removeFrameListener(second);
  });
  clock.addFrameListener([&] { order.push_back(3); });
  clock.runListeners();
  clock.runListeners();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 3}));
  EXPECT_DOUBLE_EQ(FrameClock::kFrameMs * 30, 1000);
}

}  // namespace
}  // namespace dh

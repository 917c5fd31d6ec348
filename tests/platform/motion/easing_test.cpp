#include "platform/motion/easing.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace dh {
namespace {

TEST(Easing, InOutExpoFollowsTheMenuCurve) {
  struct Case {
    double p, expected;
  };
  const Case cases[] = {
      {0.0, 0.0},
      {0.1, 0.5 * std::pow(2.0, -8)},
      {0.25, 0.5 * std::pow(2.0, -5)},
      {0.49, 0.5 * std::pow(2.0, 20 * 0.49 - 10)},
      {0.5, 0.5},  // 1 - 1/2 * 2^0: the second half starts at one half
      {0.75, 1 - 0.5 * std::pow(2.0, -5)},
      {0.99, 1 - 0.5 * std::pow(2.0, 10 - 20 * 0.99)},
      {1.0, 1.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(easing::inOutExpo(c.p), c.expected, 1e-12) << "p = " << c.p;
}

TEST(Easing, InOutExpoIsExactAtTheEndsAndRisesBetween) {
  // The curve jumps from 0 to 2^-11 at the first step, not from 0 to 0: 0 only at p = 0.
  EXPECT_EQ(easing::inOutExpo(0), 0.0);
  EXPECT_EQ(easing::inOutExpo(1), 1.0);
  EXPECT_GT(easing::inOutExpo(1e-9), 0.0);
  double last = 0;
  for (int i = 1; i <= 100; ++i) {
    const double v = easing::inOutExpo(i / 100.0);
    EXPECT_GE(v, last);
    last = v;
  }
}

}  // namespace
}  // namespace dh

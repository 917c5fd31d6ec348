#include "maths/portable_trig.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

namespace m = dh::maths;

namespace {

// How many representable doubles lie between a and b.
std::int64_t ulpsApart(double a, double b) {
  std::int64_t ia, ib;
  std::memcpy(&ia, &a, sizeof a);
  std::memcpy(&ib, &b, sizeof b);
  if (ia < 0) ia = std::numeric_limits<std::int64_t>::min() - ia;
  if (ib < 0) ib = std::numeric_limits<std::int64_t>::min() - ib;
  return ia > ib ? ia - ib : ib - ia;
}

// Arguments over the range a race meets, with the awkward ones: quadrant edges, tiny values.
std::vector<double> arguments() {
  std::vector<double> out{0.0,
                          -0.0,
                          1e-300,
                          -1e-12,
                          std::numbers::pi / 4,
                          std::numbers::pi / 2,
                          std::numbers::pi,
                          3 * std::numbers::pi / 2,
                          2 * std::numbers::pi,
                          100.0,
                          -7777.7,
                          1e5 + 0.1};
  for (int i = -20000; i <= 20000; ++i) out.push_back(i * 0.00314159 + i * 1e-9);
  return out;
}

}  // namespace

TEST(PortableTrig, SineCosineAndArcTangentAreWithinAFewUlpsOfTheTrueValue) {
  // the C library's results stand in for the true values; they are within an ulp of them
  std::int64_t worstSin = 0, worstCos = 0, worstAtan = 0, worstHypot = 0;
  for (const double x : arguments()) {
    // near a zero of sine or cosine only the absolute error is small: skip those by size
    if (std::fabs(std::sin(x)) > 1e-3) worstSin = std::max(worstSin, ulpsApart(m::sin(x), std::sin(x)));
    if (std::fabs(std::cos(x)) > 1e-3) worstCos = std::max(worstCos, ulpsApart(m::cos(x), std::cos(x)));
    EXPECT_NEAR(m::sin(x), std::sin(x), 1e-15 * std::max(1.0, std::fabs(x))) << x;
    EXPECT_NEAR(m::cos(x), std::cos(x), 1e-15 * std::max(1.0, std::fabs(x))) << x;
    const double y = std::fmod(x * 7.3, 91.0) - 45.0;
    worstAtan = std::max(worstAtan, ulpsApart(m::atan2(y, x), std::atan2(y, x)));
    worstHypot = std::max(worstHypot, ulpsApart(m::hypot(y, x), std::hypot(y, x)));
  }
  EXPECT_LE(worstSin, 4);
  EXPECT_LE(worstCos, 4);
  EXPECT_LE(worstAtan, 4);
  EXPECT_LE(worstHypot, 1);
}

TEST(PortableTrig, FloatFormsAreTheTrueValueRoundedToFloat) {
  // the long double functions stand in for the true values here (glibc's float sine itself
  // misses the nearest float for about one argument in a hundred)
  int misses = 0;
  for (float x = -40.0f; x < 40.0f; x += 0.00137f) {
    EXPECT_EQ(m::sinf(x), static_cast<float>(m::sin(x)));
    EXPECT_EQ(m::cosf(x), static_cast<float>(m::cos(x)));
    if (m::sinf(x) != static_cast<float>(sinl(x)) || m::cosf(x) != static_cast<float>(cosl(x))) ++misses;
  }
  EXPECT_EQ(misses, 0);
  EXPECT_EQ(m::atan2f(1.0f, 1.0f), static_cast<float>(std::numbers::pi / 4));
}

TEST(PortableTrig, ZerosInfinitiesAndNotANumberFollowTheCLibrary) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  const double cases[][2] = {{0.0, 1.0},   {-0.0, 1.0}, {0.0, -1.0},  {-0.0, -1.0}, {0.0, 0.0},
                             {-0.0, -0.0}, {1.0, 0.0},  {-1.0, 0.0},  {inf, 1.0},   {1.0, inf},
                             {1.0, -inf},  {inf, inf},  {-inf, -inf}, {3.0, -4.0},  {-3.0, -4.0}};
  for (const auto& c : cases) {
    const double mine = m::atan2(c[0], c[1]), theirs = std::atan2(c[0], c[1]);
    EXPECT_EQ(std::signbit(mine), std::signbit(theirs)) << c[0] << "," << c[1];
    EXPECT_NEAR(mine, theirs, 1e-15) << c[0] << "," << c[1];
  }
  EXPECT_TRUE(std::isnan(m::sin(inf)));
  EXPECT_TRUE(std::isnan(m::cos(nan)));
  EXPECT_TRUE(std::isnan(m::atan2(nan, 1.0)));
  EXPECT_EQ(m::hypot(inf, nan), inf);
  EXPECT_DOUBLE_EQ(m::hypot(3e200, 4e200), 5e200);
  EXPECT_DOUBLE_EQ(m::hypot(3e-200, 4e-200), 5e-200);
  EXPECT_TRUE(std::signbit(m::sin(-0.0)));
}

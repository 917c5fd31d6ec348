#include "maths/portable_trig.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace dh::maths {
namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi/2 as the sum of three doubles: the first two hold 33 bits each, so a multiple n of them
// is exact for |n| < 2^20 and the reduction x - n pi/2 loses nothing there (Cody and Waite)
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624871116645580e-21;
constexpr double kSqrt3 = 1.73205080756887719318e+00;
constexpr double kTanPi12 = 2.67949192431122696e-01;  // tan(pi/12) = 2 - sqrt(3)
constexpr double kPiOver6 = 5.23598775598298815658e-01;

// Taylor series on [-pi/4, pi/4]; the first left-out term is below 1e-22.
double sinNear(double r) {
  const double r2 = r * r;
  double p = -1.0 / 121645100408832000.0;  // -1/19!
  p = p * r2 + 1.0 / 355687428096000.0;
  p = p * r2 - 1.0 / 1307674368000.0;
  p = p * r2 + 1.0 / 6227020800.0;
  p = p * r2 - 1.0 / 39916800.0;
  p = p * r2 + 1.0 / 362880.0;
  p = p * r2 - 1.0 / 5040.0;
  p = p * r2 + 1.0 / 120.0;
  p = p * r2 - 1.0 / 6.0;
  return r + r * r2 * p;
}

double cosNear(double r) {
  const double r2 = r * r;
  double p = 1.0 / 2432902008176640000.0;  // 1/20!
  p = p * r2 - 1.0 / 6402373705728000.0;
  p = p * r2 + 1.0 / 20922789888000.0;
  p = p * r2 - 1.0 / 87178291200.0;
  p = p * r2 + 1.0 / 479001600.0;
  p = p * r2 - 1.0 / 3628800.0;
  p = p * r2 + 1.0 / 40320.0;
  p = p * r2 - 1.0 / 720.0;
  p = p * r2 + 1.0 / 24.0;
  return 1.0 - 0.5 * r2 + r2 * r2 * p;
}

// x = n pi/2 + r with |r| about pi/4 at most; the quadrant is n mod 4.
struct Reduced {
  double r;
  int quadrant;
};

Reduced reduce(double x) {
  if (std::fabs(x) <= 0.78539816339744827900) return {x, 0};
  const double n = std::floor(x * kTwoOverPi + 0.5);
  const double r = ((x - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3;
  const double quarter = n - 4.0 * std::floor(n * 0.25);  // n mod 4, exact
  return {r, static_cast<int>(quarter)};
}

// 1/3, -1/5, 1/7 ... with the signs of the series of atan, from t^31 down to t^3
constexpr std::array<double, 15> kAtanTerms = [] {
  std::array<double, 15> terms{};
  for (int i = 0; i < 15; ++i) {
    const int k = 31 - 2 * i;
    terms[static_cast<std::size_t>(i)] = ((k / 2) % 2 ? -1.0 : 1.0) / k;
  }
  return terms;
}();

// atan on [0, 1]
double atanUnit(double a) {
  const bool shifted = a > kTanPi12;
  // atan(a) = pi/6 + atan((a sqrt3 - 1) / (a + sqrt3)) brings a to [-tan(pi/12), tan(pi/12)]
  const double t = shifted ? (a * kSqrt3 - 1.0) / (a + kSqrt3) : a;
  const double t2 = t * t;
  double p = 0;
  for (const double term : kAtanTerms) p = p * t2 + term;
  const double series = t + t * t2 * p;
  return shifted ? kPiOver6 + series : series;
}

}  // namespace

double sin(double x) {
  if (!std::isfinite(x)) return x - x;
  if (x == 0) return x;  // keeps the sign of a zero
  const Reduced v = reduce(x);
  switch (v.quadrant) {
    case 0:
      return sinNear(v.r);
    case 1:
      return cosNear(v.r);
    case 2:
      return -sinNear(v.r);
    default:
      return -cosNear(v.r);
  }
}

double cos(double x) {
  if (!std::isfinite(x)) return x - x;
  const Reduced v = reduce(x);
  switch (v.quadrant) {
    case 0:
      return cosNear(v.r);
    case 1:
      return -sinNear(v.r);
    case 2:
      return -cosNear(v.r);
    default:
      return sinNear(v.r);
  }
}

double atan(double x) {
  if (std::isnan(x)) return x;
  const double a = std::fabs(x);
  const double unit = a > 1.0 ? kHalfPi - atanUnit(1.0 / a) : atanUnit(a);
  return std::signbit(x) ? -unit : unit;
}

double atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const double ay = std::fabs(y), ax = std::fabs(x);
  if (ay == 0 && ax == 0) return std::copysign(std::signbit(x) ? kPi : 0.0, y);
  if (std::isinf(ay) && std::isinf(ax)) return std::copysign(std::signbit(x) ? 3 * kPi / 4 : kPi / 4, y);
  double angle;
  if (ay <= ax) {
    angle = atan(ay / ax);  // in [0, pi/4]
    if (std::signbit(x)) angle = kPi - angle;
  } else {
    angle = kHalfPi - atan(ax / ay);  // in (pi/4, pi/2]
    if (std::signbit(x)) angle = kPi - angle;
  }
  return std::copysign(angle, y);
}

double hypot(double x, double y) {
  double a = std::fabs(x), b = std::fabs(y);
  if (std::isinf(a) || std::isinf(b)) return std::numeric_limits<double>::infinity();
  if (std::isnan(a) || std::isnan(b)) return a + b;
  if (a < b) std::swap(a, b);
  if (a == 0) return 0;
  // far from the race's numbers the squares would overflow or vanish: scale by the larger
  if (a > 1e150 || b < 1e-150) {
    const double r = b / a;
    return a * std::sqrt(1.0 + r * r);
  }
  return std::sqrt(a * a + b * b);
}

float sinf(float x) {
  return static_cast<float>(sin(static_cast<double>(x)));
}

float cosf(float x) {
  return static_cast<float>(cos(static_cast<double>(x)));
}

float atan2f(float y, float x) {
  return static_cast<float>(atan2(static_cast<double>(y), static_cast<double>(x)));
}

}  // namespace dh::maths

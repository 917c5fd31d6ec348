/*
 * Turns progress into an eased value by plain formulas, with progress outside 0 to 1 held to the
 * ends.
 */
#include "platform/motion/easing.hpp"

#include <cmath>

namespace dh::easing {

double linear(double p) {
  return p <= 0 ? 0 : p >= 1 ? 1 : p;
}

double inOutExpo(double p) {
  // Needed for an exact start: the formula alone gives 0.5 * 2^-10, about 0.0005, at 0.
  if (p <= 0) return 0;
  if (p >= 1) return 1;
  if (p < 0.5) return 0.5 * std::pow(2.0, 20 * p - 10);
  return 1 - 0.5 * std::pow(2.0, 10 - 20 * p);
}

double outExpo(double p) {
  if (p <= 0) return 0;
  if (p >= 1) return 1;
  return 1 - std::pow(2.0, -10 * p);
}

double inOutQuad(double p) {
  if (p <= 0) return 0;
  if (p >= 1) return 1;
  return p < 0.5 ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p);
}

double outQuad(double p) {
  if (p <= 0) return 0;
  if (p >= 1) return 1;
  return 1 - (1 - p) * (1 - p);
}

}  // namespace dh::easing

#pragma once
// Easing functions: progress 0..1 in, eased value out (0 at 0, 1 at 1).

namespace dh {

using Easing = double (*)(double p);

namespace easing {
double linear(double p);
// The menus' slides and fades: 1/2 * 2^(20p - 10) for p < 1/2, 1 - 1/2 * 2^(10 - 20p) after.
double inOutExpo(double p);
double outExpo(double p);
double inOutQuad(double p);
double outQuad(double p);
}  // namespace easing

}  // namespace dh

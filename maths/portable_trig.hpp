#pragma once
// The trigonometry of the race and its physics, computed the same way on every build.
//
// Why: the C libraries differ in the last bit of sin, cos, atan2 and hypot (glibc and the
// browser's musl disagree on about one float sine in a hundred, and glibc even picks other
// code by CPU), and one bit at one wall contact sends two builds of the same race a whole
// track apart within a few hundred steps. These functions use only additions, subtractions,
// multiplications, divisions, floor and square roots, which IEEE 754 rounds the same
// everywhere, so the desktop build, the browser build, the service and a phone agree bit for
// bit, provided that
//   - nothing is contracted into fused multiply-adds (-ffp-contract=off: the default of
//     clang is to fuse within an expression, and ARM64 phones have FMA in their base
//     instruction set, so there it would fuse where x86-64 and wasm cannot),
//   - nothing is reassociated or approximated (-ffast-math and its parts stay off),
//   - doubles and floats are IEEE binary64 and binary32 evaluated at their own precision
//     (SSE2 on x86-64, wasm, ARM64 NEON/VFP all do; x87's extended precision is not used).
//
// Accuracy: within a few units in the last place for the arguments a race meets (angles up to
// about a million radians); beyond that still the same on every build, less exact.
namespace dh::maths {

double sin(double x);
double cos(double x);
double atan(double x);
double atan2(double y,
             double x);  // radians in [-pi, pi], the C library's conventions for zeros and infinities
double hypot(double x, double y);

// The float forms the physics engine's rotations use: computed in double, rounded once.
float sinf(float x);
float cosf(float x);
float atan2f(float y, float x);

}  // namespace dh::maths

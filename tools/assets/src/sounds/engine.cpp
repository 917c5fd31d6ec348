// The engine: a V8 at a steady mid-range beat. The race raises its pitch by playback rate, so
// the loop holds a whole number of firing cycles and every part of it repeats exactly with the
// loop: the end runs into the start without a seam.
#include <cmath>

#include "sounds/sounds.hpp"
#include "sounds/synth.hpp"

namespace dh::assets {

using namespace synth;

std::vector<float> engineLoop() {
  constexpr std::size_t kCycle = 200;                // samples per firing: 110.25 Hz
  constexpr std::size_t kCycles = 112;               // about one second
  constexpr std::size_t kLength = kCycle * kCycles;  // 22400 samples
  constexpr std::size_t kCrankTurn = kCycle * 8;     // all eight cylinders fire once
  static_assert(kLength % kCrankTurn == 0, "the loop must hold whole crank turns");

  // Cross-plane V8: uneven firing strengths that repeat every turn, plus a little roughness.
  constexpr double kCylinder[8] = {1.0, 0.78, 0.92, 0.70, 0.98, 0.74, 0.88, 0.81};
  Rng rng(7);
  std::vector<double> pops(kCycles);
  for (std::size_t c = 0; c < kCycles; ++c) pops[c] = kCylinder[c % 8] * rng.range(0.9, 1.1);

  std::vector<double> wave(kLength, 0.0);
  // Each firing is an exhaust pop: a damped ring of the pipe, added around the loop.
  for (std::size_t c = 0; c < kCycles; ++c) {
    const double ring = 520 + 60 * (c % 3);
    for (std::size_t i = 0; i < kCycle * 3; ++i) {
      const double t = i / kRate;
      const double pop = std::exp(-t * 95) * std::sin(kTwoPi * ring * t) +
                         0.8 * std::exp(-t * 40) * std::sin(kTwoPi * 150 * t);
      wave[(c * kCycle + i) % kLength] += pops[c] * pop;
    }
  }
  // The firing frequency and its half (the burble of the crank turn).
  for (std::size_t i = 0; i < kLength; ++i) {
    const double phase = kTwoPi * static_cast<double>(i) / kCycle;
    wave[i] += 0.55 * std::sin(phase) + 0.25 * std::sin(phase / 2) + 0.18 * std::sin(2 * phase + 0.6);
  }
  // Induction hiss shaped by the firing, filtered around the loop twice so the filter has
  // settled into the loop's own repeat when the kept pass begins.
  std::vector<double> hiss(kLength);
  for (auto& h : hiss) h = rng.bipolar();
  Biquad band = Biquad::bandPass(1400, 0.8);
  Biquad tone = Biquad::lowPass(3200, 0.7);
  std::vector<float> out(kLength);
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < kLength; ++i) {
      const double gate = 0.5 + 0.5 * std::cos(kTwoPi * static_cast<double>(i % kCycle) / kCycle);
      const double s = wave[i] + 0.3 * band(hiss[i]) * gate;
      const double y = tone(std::tanh(s * 0.9));
      if (pass == 1) out[i] = static_cast<float>(y);
    }
  }
  normalise(out, 0.8);
  return out;
}

}  // namespace dh::assets

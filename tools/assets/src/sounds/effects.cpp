// The one-shot sounds of the race and the result screens, and the counting beep.
#include <cmath>

#include "sounds/sounds.hpp"
#include "sounds/synth.hpp"

namespace dh::assets {

using namespace synth;

// Tyres sliding on loose dirt: a spray of gravel over a low rumble with a faint squeal.
std::vector<float> skid() {
  const std::size_t n = samplesFor(1.1);
  std::vector<float> out(n);
  Rng rng(11);
  Biquad spray = Biquad::bandPass(2200, 0.6);
  Biquad rumble = Biquad::lowPass(260, 0.8);
  Biquad grit = Biquad::highPass(3500, 0.7);
  double crackle = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    const double env = std::min(1.0, t / 0.06) * (t < 0.7 ? 1.0 : std::exp(-(t - 0.7) / 0.14));
    // Gravel: random little clicks that decay fast.
    if (rng.unit() < 0.012) crackle = rng.range(0.4, 1.0);
    crackle *= 0.93;
    const double squeal = std::sin(kTwoPi * (880 + 35 * std::sin(kTwoPi * 7 * t)) * t) * 0.10;
    const double s = 0.9 * spray(rng.bipolar()) + 0.8 * rumble(rng.bipolar()) +
                     crackle * grit(rng.bipolar()) * 2.0 + squeal * std::exp(-t * 1.5);
    out[i] = static_cast<float>(env * s);
  }
  normalise(out, 0.75);
  fadeEnds(out, 0.005, 0.02);
  return out;
}

// The start signal: a bright, slightly buzzing high tone like a starting light's beeper.
std::vector<float> goSignal() {
  const std::size_t n = samplesFor(0.9);
  std::vector<float> out(n);
  const double f = midiToHz(84);  // C6
  Biquad soften = Biquad::lowPass(5000, 0.7);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    const double env = std::min(1.0, t / 0.008) * (t < 0.55 ? 1.0 : std::exp(-(t - 0.55) / 0.08));
    double s = 0;
    for (int k = 1; k <= 7; k += 2) s += std::sin(kTwoPi * f * k * t) / k;  // a soft square
    s += 0.35 * std::sin(kTwoPi * f * 0.5 * t);
    out[i] = static_cast<float>(env * soften(s));
  }
  normalise(out, 0.8);
  fadeEnds(out, 0.002, 0.02);
  return out;
}

// A crash: the thump of the impact, crunching body panels and a metallic ring.
std::vector<float> crash() {
  const std::size_t n = samplesFor(0.75);
  std::vector<float> out(n);
  Rng rng(5);
  Biquad crunch = Biquad::bandPass(900, 0.9);
  Biquad rattle = Biquad::highPass(2500, 0.7);
  constexpr double kPartials[4][3] = {{420, 0.30, 9}, {1130, 0.22, 12}, {1870, 0.15, 16}, {2650, 0.10, 20}};
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    const double f = 55 + 110 * std::exp(-t * 25);
    phase += kTwoPi * f / kRate;
    double s = 1.0 * std::exp(-t * 18) * std::sin(phase);
    s += 1.4 * std::exp(-t * 14) * crunch(rng.bipolar());
    s += 0.6 * std::exp(-t * 30) * rattle(rng.bipolar());
    for (const auto& p : kPartials) s += p[1] * std::exp(-t * p[2]) * std::sin(kTwoPi * p[0] * t);
    out[i] = static_cast<float>(std::tanh(s * 1.5));
  }
  normalise(out, 0.85);
  fadeEnds(out, 0.001, 0.03);
  return out;
}

// Coins paid out: the click of a till and two bright bell notes, a fourth apart.
std::vector<float> coinChime() {
  const std::size_t n = samplesFor(0.95);
  std::vector<float> out(n, 0.0f);
  Rng rng(3);
  Biquad click = Biquad::highPass(3000, 0.7);
  for (std::size_t i = 0; i < samplesFor(0.02); ++i) out[i] += static_cast<float>(0.5 * click(rng.bipolar()));
  constexpr double kStarts[2] = {0.02, 0.10};
  const double notes[2] = {midiToHz(83), midiToHz(88)};                       // B5, E6
  constexpr double kRatios[3][2] = {{1.0, 1.0}, {2.76, 0.35}, {5.40, 0.12}};  // bell partials
  for (int b = 0; b < 2; ++b) {
    for (std::size_t i = samplesFor(kStarts[b]); i < n; ++i) {
      const double t = i / kRate - kStarts[b];
      double s = 0;
      for (const auto& r : kRatios)
        s += r[1] * std::exp(-t * (5 + 6 * r[0])) * std::sin(kTwoPi * notes[b] * r[0] * t);
      out[i] += static_cast<float>(0.6 * std::min(1.0, t / 0.002) * s);
    }
  }
  normalise(out, 0.8);
  fadeEnds(out, 0.001, 0.05);
  return out;
}

// One tick of the coin counter; the result screens loop it while the coins count up.
std::vector<float> countBeep() {
  const std::size_t n = samplesFor(0.11);
  const std::size_t on = samplesFor(0.05);
  std::vector<float> out(n, 0.0f);
  const double f = midiToHz(91);  // G6
  for (std::size_t i = 0; i < on; ++i) {
    const double t = i / kRate;
    const double env = std::min({1.0, t / 0.003, (on - i) / kRate / 0.006});
    out[i] = static_cast<float>(env * (std::sin(kTwoPi * f * t) + 0.25 * std::sin(kTwoPi * 2 * f * t)));
  }
  normalise(out, 0.6);
  return out;
}

}  // namespace dh::assets

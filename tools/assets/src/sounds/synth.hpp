// Building blocks of the sound synthesis: filters, envelopes and mixing helpers.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "manifest.hpp"
#include "rng.hpp"

namespace dh::assets::synth {

inline constexpr double kRate = kSampleRate;
inline constexpr double kTwoPi = 6.283185307179586;

inline std::size_t samplesFor(double seconds) {
  return static_cast<std::size_t>(std::lround(seconds * kRate));
}

// Second-order filter section (the usual audio cookbook forms).
class Biquad {
 public:
  static Biquad lowPass(double freq, double q) { return make(freq, q, Kind::Low); }
  static Biquad highPass(double freq, double q) { return make(freq, q, Kind::High); }
  static Biquad bandPass(double freq, double q) { return make(freq, q, Kind::Band); }

  double operator()(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  enum class Kind { Low, High, Band };
  static Biquad make(double freq, double q, Kind kind) {
    const double w = kTwoPi * freq / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
      case Kind::Low:
        b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
        break;
      case Kind::High:
        b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
        break;
      case Kind::Band:
        b0 = alpha, b1 = 0, b2 = -alpha;
        break;
    }
    const double a0 = 1 + alpha;
    Biquad f;
    f.b0_ = b0 / a0, f.b1_ = b1 / a0, f.b2_ = b2 / a0, f.a1_ = -2 * cw / a0, f.a2_ = (1 - alpha) / a0;
    return f;
  }
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Attack-then-exponential-decay envelope at time t (seconds).
inline double pluckEnvelope(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Scales the samples so that the loudest reaches `peak`.
inline void normalise(std::vector<float>& s, double peak) {
  double m = 0;
  for (float v : s) m = std::max(m, static_cast<double>(std::fabs(v)));
  if (m <= 0) return;
  const double k = peak / m;
  for (float& v : s) v = static_cast<float>(v * k);
}

// Short linear fades at both ends, so a one-shot sound starts and stops without a click.
inline void fadeEnds(std::vector<float>& s, double inSeconds, double outSeconds) {
  const std::size_t fin = std::min(s.size(), samplesFor(inSeconds));
  const std::size_t fout = std::min(s.size(), samplesFor(outSeconds));
  for (std::size_t i = 0; i < fin; ++i) s[i] *= static_cast<float>(i) / fin;
  for (std::size_t i = 0; i < fout; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / fout;
}

inline double midiToHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

}  // namespace dh::assets::synth

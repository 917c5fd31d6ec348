// The menu tune: a twelve-bar country-rock shuffle in A at 140 beats a minute, with a boogie
// bass, off-beat guitar chops, a plucked lead and a train beat. Each note is rendered into a
// buffer of the loop's length and whatever rings past the end is folded back onto the start,
// so the loop repeats without a seam.
#include <array>
#include <cmath>

#include "sounds/sounds.hpp"
#include "sounds/synth.hpp"

namespace dh::assets {

using namespace synth;

namespace {

constexpr int kBeat = 9450;  // samples per beat at 140 bpm
constexpr int kEighth = kBeat / 2;
constexpr int kBars = 12;
constexpr int kLength = kBars * 4 * kBeat;  // about 20.6 seconds

// Chord root of each bar (MIDI, octave 2) and the chord's third: A A A A D D A A E D A E.
constexpr std::array<int, kBars> kRoots{45, 45, 45, 45, 50, 50, 45, 45, 52, 50, 45, 52};

// Lead melody, eight eighths a bar; 0 holds the previous note, -1 is a rest.
constexpr std::array<std::array<int, 8>, kBars> kLead{{
    {76, 0, 73, 76, 78, 76, 73, 0},
    {69, 0, 71, 73, 76, 0, 0, -1},
    {76, 0, 73, 76, 81, 0, 78, 76},
    {73, 0, 71, 69, 71, 0, 0, -1},
    {78, 0, 74, 78, 81, 0, 78, 0},
    {81, 0, 78, 74, 76, 0, 0, -1},
    {76, 0, 73, 76, 78, 76, 73, 0},
    {69, 0, 71, 73, 69, 0, 0, -1},
    {80, 0, 76, 80, 83, 0, 80, 0},
    {81, 0, 78, 74, 78, 0, 74, 0},
    {73, 76, 73, 71, 69, 0, 0, -1},
    {71, 0, 76, 0, 80, 0, 83, 0},
}};

// Boogie bass steps above the root: 1 3 5 6 b7 6 5 3.
constexpr std::array<int, 8> kBoogie{0, 4, 7, 9, 10, 9, 7, 4};

class Mix {
 public:
  Mix() : buf_(kLength, 0.0) {}
  void add(long at, double v) { buf_[static_cast<std::size_t>(((at % kLength) + kLength) % kLength)] += v; }
  std::vector<double>& samples() { return buf_; }

 private:
  std::vector<double> buf_;
};

// A plucked string: harmonics that fade faster the higher they are.
void pluck(Mix& mix, long start, double hz, double seconds, double gain, int harmonics, double brightness,
           double decay) {
  const long n = static_cast<long>(seconds * kRate);
  for (int k = 1; k <= harmonics; ++k) {
    const double f = hz * k;
    if (f > kRate * 0.45) break;
    const double amp = gain * std::pow(brightness, k - 1) / k;
    const double d = decay / (1 + 0.45 * (k - 1));
    // Rotating phasor: one multiply per sample instead of a sine call.
    const double w = kTwoPi * f / kRate;
    double c = std::cos(w), s = std::sin(w), re = 1, im = 0;
    const double fall = std::exp(-1.0 / (d * kRate));
    double env = 1;
    for (long i = 0; i < n; ++i) {
      const double attack = i < 40 ? i / 40.0 : 1.0;
      const double release = i > n - 220 ? (n - i) / 220.0 : 1.0;
      mix.add(start + i, amp * env * im * attack * release);
      const double nre = re * c - im * s;
      im = re * s + im * c;
      re = nre;
      env *= fall;
    }
  }
}

void kick(Mix& mix, long start, double gain) {
  double phase = 0;
  for (long i = 0; i < 3300; ++i) {
    const double t = i / kRate;
    const double f = 48 + 90 * std::exp(-t * 30);
    phase += kTwoPi * f / kRate;
    mix.add(start + i, gain * std::exp(-t * 14) * std::sin(phase));
  }
}

void snare(Mix& mix, long start, double gain, Rng& rng) {
  Biquad body = Biquad::bandPass(1800, 0.7);
  for (long i = 0; i < 4400; ++i) {
    const double t = i / kRate;
    const double noise = body(rng.bipolar()) * std::exp(-t * 22);
    const double tone = std::sin(kTwoPi * 185 * t) * std::exp(-t * 35);
    mix.add(start + i, gain * (1.2 * noise + 0.5 * tone));
  }
}

void hat(Mix& mix, long start, double gain, Rng& rng) {
  Biquad hiss = Biquad::highPass(6500, 0.7);
  for (long i = 0; i < 1300; ++i) {
    const double t = i / kRate;
    mix.add(start + i, gain * hiss(rng.bipolar()) * std::exp(-t * 90));
  }
}

}  // namespace

std::vector<float> musicLoop() {
  Mix mix;
  Rng rng(2024);
  for (int bar = 0; bar < kBars; ++bar) {
    const long barStart = static_cast<long>(bar) * 4 * kBeat;
    const int root = kRoots[static_cast<std::size_t>(bar)];
    const bool lastBar = bar == kBars - 1;

    // Bass: the boogie walk in eighths.
    for (int e = 0; e < 8; ++e)
      pluck(mix, barStart + e * kEighth, midiToHz(root + kBoogie[static_cast<std::size_t>(e)]), 0.2, 0.34, 6,
            0.6, 0.16);

    // Guitar: a muted major chord on every off-beat.
    for (int beat = 0; beat < 4; ++beat) {
      const long at = barStart + beat * kBeat + kEighth;
      const std::array<int, 3> chord{root + 12, root + 16, root + 19};
      for (std::size_t v = 0; v < chord.size(); ++v)
        pluck(mix, at + static_cast<long>(v) * 90, midiToHz(chord[v]), 0.16, 0.10, 7, 0.7, 0.06);
    }

    // Lead: each note rings until the next note or rest.
    const auto& line = kLead[static_cast<std::size_t>(bar)];
    for (int e = 0; e < 8; ++e) {
      const int note = line[static_cast<std::size_t>(e)];
      if (note <= 0) continue;
      int len = 1;
      while (e + len < 8 && line[static_cast<std::size_t>(e + len)] == 0) ++len;
      pluck(mix, barStart + e * kEighth, midiToHz(note), len * kEighth / kRate + 0.05, 0.30, 9, 0.75, 0.35);
    }

    // Drums: kick on one and three, snare on two and four, hats on the eighths.
    kick(mix, barStart, 0.55);
    kick(mix, barStart + 2 * kBeat, 0.5);
    snare(mix, barStart + kBeat, 0.15, rng);
    snare(mix, barStart + 3 * kBeat, 0.15, rng);
    if (lastBar) snare(mix, barStart + 3 * kBeat + kEighth, 0.11, rng);
    for (int e = 0; e < 8; ++e) hat(mix, barStart + e * kEighth, e % 2 == 0 ? 0.10 : 0.06, rng);
  }

  // Gentle saturation glues the mix and keeps peaks in range.
  std::vector<float> out(kLength);
  const auto& s = mix.samples();
  for (std::size_t i = 0; i < s.size(); ++i) out[i] = static_cast<float>(std::tanh(s[i] * 1.3));
  normalise(out, 0.85);
  return out;
}

}  // namespace dh::assets

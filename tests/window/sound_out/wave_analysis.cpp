/*
 * Locates a known sound in a mix and measures the pitch and level of a stretch, keeping no state
 * between calls. The search correlates both sounds through a Fourier transform and divides by
 * their energies, leaving one score per offset from which the caller picks the best in a window.
 * Pitch is found in the time domain: the stretch is low-passed, compared with itself at each lag
 * in the wanted range, and the best lag is refined and turned into hertz.
 */
#include "wave_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace dh::soundcheck {
namespace {

using Spectrum = std::vector<std::complex<double>>;

// In-place radix-2 transform; the size is a power of two.
void transform(Spectrum& a, bool inverse) {
  const std::size_t n = a.size();
  // Bit-reversed order lets the butterflies below work in place. j counts with its bits mirrored:
  // for n = 8, index 1 (001) pairs with 4 (100), and i < j swaps a pair once, not back again.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double angle = 2 * std::numbers::pi / static_cast<double>(len) * (inverse ? 1 : -1);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w(1);
      for (std::size_t k = 0; k < len / 2; ++k) {
        const auto u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
  if (inverse)
    for (auto& x : a) x /= static_cast<double>(n);
}

// samples [begin, begin + count) through two second-order low-pass sections (Butterworth)
std::vector<double> lowPassed(const std::vector<float>& samples, std::size_t begin, std::size_t count,
                              int sampleRate, double cutoffHz) {
  const double w = 2 * std::numbers::pi * cutoffHz / sampleRate;
  const double alpha = std::sin(w) / std::sqrt(2.0), cosw = std::cos(w), a0 = 1 + alpha;
  const double b0 = (1 - cosw) / 2 / a0, b1 = (1 - cosw) / a0, a1 = -2 * cosw / a0, a2 = (1 - alpha) / a0;
  std::vector<double> out(samples.begin() + begin, samples.begin() + begin + count);
  for (int pass = 0; pass < 2; ++pass) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : out) {
      // b0 also weighs x2, as the two outer coefficients are equal. v is overwritten afterwards,
      // so the second pass filters the first one's output.
      const double y = b0 * v + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = v;
      y2 = y1;
      y1 = y;
      v = y;
    }
  }
  return out;
}

}  // namespace

std::vector<double> matchAlong(const std::vector<float>& mix, const std::vector<float>& pattern) {
  const std::size_t n = pattern.size();
  if (n == 0 || mix.size() < n) return {};
  // The correlation is circular: negative offsets wrap to the end. Padding to at least mix.size()
  // + n keeps them off the offsets read below: 10 mix samples and a pattern of 4 give size 16.
  std::size_t size = 1;
  while (size < mix.size() + n) size <<= 1;
  Spectrum a(size), b(size);
  std::copy(mix.begin(), mix.end(), a.begin());
  std::copy(pattern.begin(), pattern.end(), b.begin());
  transform(a, false);
  transform(b, false);
  // The conjugate makes this a correlation, so a[t] becomes the sum of mix[t + k] * pattern[k].
  for (std::size_t i = 0; i < size; ++i) a[i] *= std::conj(b[i]);
  transform(a, true);

  double patternEnergy = 0;
  for (float s : pattern) patternEnergy += double(s) * s;
  // the energy of each stretch of the mix as long as the pattern, by running sums
  std::vector<double> running(mix.size() + 1, 0.0);
  for (std::size_t i = 0; i < mix.size(); ++i) running[i + 1] = running[i] + double(mix[i]) * mix[i];
  std::vector<double> scores(mix.size() - n + 1, 0.0);
  // a stretch far quieter than rounding noise of the transform counts as silence
  const double floor = 1e-6 * static_cast<double>(n);
  for (std::size_t t = 0; t < scores.size(); ++t) {
    const double energy = running[t + n] - running[t];
    if (energy > floor && patternEnergy > 0) scores[t] = a[t].real() / std::sqrt(energy * patternEnergy);
  }
  return scores;
}

// Only a score above 0 replaces the default, so an empty window or one without positive scores
// gives offset 0 and score 0. The first of equal scores wins.
Match bestMatch(const std::vector<double>& scores, std::size_t from, std::size_t to) {
  Match best;
  to = std::min(to, scores.size());
  for (std::size_t t = from; t < to; ++t)
    if (scores[t] > best.score) best = {t, scores[t]};
  return best;
}

Tone toneOf(const std::vector<float>& samples, std::size_t begin, std::size_t length, int sampleRate,
            double minHz, double maxHz) {
  // Lags round outwards to whole samples: at 22050 Hz, 100 to 200 Hz gives 110 to 221. A shortest
  // lag of 0 is refused because shortest - 1 is used below.
  const auto shortest = static_cast<std::size_t>(std::floor(sampleRate / maxHz));
  const auto longest = static_cast<std::size_t>(std::ceil(sampleRate / minHz));
  if (shortest < 1 || begin + length + longest + 1 > samples.size()) return {};
  // Only the low part of the sound: the firing frequency and its first harmonics repeat with
  // the period, while higher rings and hiss differ from one firing to the next.
  const std::size_t warmup = std::min<std::size_t>(begin, static_cast<std::size_t>(sampleRate / minHz) * 4);
  // The filter starts from zero, so the warmup samples let it settle; low[warmup] corresponds to
  // samples[begin].
  const std::vector<double> low =
      lowPassed(samples, begin - warmup, warmup + length + longest + 2, sampleRate, 2 * maxHz);
  auto at = [&](std::size_t lag) {
    double cross = 0, first = 0, second = 0;
    for (std::size_t i = warmup; i < warmup + length; ++i) {
      const double x = low[i], y = low[i + lag];
      cross += x * y;
      first += x * x;
      second += y * y;
    }
    return first > 0 && second > 0 ? cross / std::sqrt(first * second) : 0.0;
  };
  std::vector<double> r(longest + 2, 0.0);
  // One lag beyond each limit is measured too, giving a peak at the limit both neighbours for the
  // parabola.
  for (std::size_t lag = shortest - 1; lag <= longest + 1; ++lag) r[lag] = at(lag);
  std::size_t best = shortest;
  for (std::size_t lag = shortest; lag <= longest; ++lag)
    if (r[lag] > r[best]) best = lag;
  if (r[best] <= 0) return {};
  // a parabola through the peak and its neighbours places it between whole samples
  const double left = r[best - 1], mid = r[best], right = r[best + 1];
  const double bend = left - 2 * mid + right;
  // Neighbours 0.5 and 0.7 around 0.9 bend by -0.6 and shift by about 0.17, towards the higher
  // one. At a range limit the best lag may not be a true peak, hence the test and the clamp.
  const double shift = bend < 0 ? std::clamp(0.5 * (left - right) / bend, -0.5, 0.5) : 0.0;
  return {sampleRate / (static_cast<double>(best) + shift), mid};
}

double loudness(const std::vector<float>& samples, std::size_t begin, std::size_t length) {
  // A stretch running past the end is averaged over the samples that exist.
  const std::size_t end = std::min(samples.size(), begin + length);
  if (begin >= end) return 0;
  double sum = 0;
  for (std::size_t i = begin; i < end; ++i) sum += double(samples[i]) * samples[i];
  return std::sqrt(sum / static_cast<double>(end - begin));
}

}  // namespace dh::soundcheck

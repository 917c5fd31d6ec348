#pragma once
// Measures on a recorded mix of the game's sound: where a known sound starts in it (normalised
// cross-correlation against the sound's own samples) and the period of a repeating tone
// (normalised autocorrelation). Mono samples in [-1, 1].
#include <cstddef>
#include <vector>

namespace dh::soundcheck {

// For every offset t at which `pattern` fits in `mix`: how alike mix[t .. t + n) and the
// pattern are, from -1 to 1 (1: the same shape at any loudness; 0 for silence).
std::vector<double> matchAlong(const std::vector<float>& mix, const std::vector<float>& pattern);

struct Match {
  std::size_t at = 0;  // sample offset
  double score = 0;
};
// The best score among offsets [from, to) of a matchAlong result.
Match bestMatch(const std::vector<double>& scores, std::size_t from, std::size_t to);

struct Tone {
  double hz = 0;        // 0 when nothing repeats in the range
  double strength = 0;  // the autocorrelation at that period, 0 to 1
};
// The strongest repeat of samples [begin, begin + length) whose frequency lies in
// [minHz, maxHz], refined between whole samples.
Tone toneOf(const std::vector<float>& samples, std::size_t begin, std::size_t length, int sampleRate,
            double minHz, double maxHz);

// Root mean square of samples [begin, begin + length).
double loudness(const std::vector<float>& samples, std::size_t begin, std::size_t length);

}  // namespace dh::soundcheck

// Checks a recording of the game's sound output (its mix recorded by the game clock) taken while a
// player raced: held the throttle from the countdown on, then steered through a bend.
//   sound_out_check RECORDING.wav ASSET_DIR
// Prints what it measured; exits 1 when the engine does not sound or its pitch does not rise
// with the throttle, when the go signal is missing or off its time, or when no skid sounds.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "platform/audio/sound_decoder.hpp"
#include "wave_analysis.hpp"

namespace {

namespace fs = std::filesystem;
using namespace dh::soundcheck;

struct Sound {
  std::vector<float> mono;
  int rate = 0;
};

bool load(const fs::path& file, Sound& out) {
  std::string problem;
  auto decoded = dh::decodeSound(file, problem);
  if (!decoded) {
    std::printf("FAIL: cannot read %s: %s\n", file.c_str(), problem.c_str());
    return false;
  }
  out.rate = decoded->sampleRate;
  out.mono.resize(static_cast<std::size_t>(decoded->frames));
  for (std::size_t f = 0; f < out.mono.size(); ++f) {
    double sum = 0;
    for (int c = 0; c < decoded->channels; ++c) sum += decoded->samples[f * decoded->channels + c];
    out.mono[f] = static_cast<float>(sum / decoded->channels / 32768.0);
  }
  return true;
}

// The least squares slope of ys over xs.
double slope(const std::vector<double>& xs, const std::vector<double>& ys) {
  const double n = static_cast<double>(xs.size());
  const double mx = std::accumulate(xs.begin(), xs.end(), 0.0) / n;
  const double my = std::accumulate(ys.begin(), ys.end(), 0.0) / n;
  double num = 0, den = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    num += (xs[i] - mx) * (ys[i] - my);
    den += (xs[i] - mx) * (xs[i] - mx);
  }
  return den > 0 ? num / den : 0;
}

class Checker {
 public:
  explicit Checker(int rate) : rate_(rate) {}
  std::size_t samples(double seconds) const { return static_cast<std::size_t>(seconds * rate_); }
  double seconds(std::size_t samples) const { return static_cast<double>(samples) / rate_; }
  void expect(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
    failed_ = failed_ || !ok;
  }
  bool failed() const { return failed_; }

 private:
  int rate_;
  bool failed_ = false;
};

std::string fixed(double v, int places = 2) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", places, v);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sound_out_check RECORDING.wav ASSET_DIR\n");
    return 2;
  }
  Sound mix, engine, go, skid;
  const fs::path assets = argv[2];
  if (!load(argv[1], mix) || !load(assets / "audio/engine.wav", engine) ||
      !load(assets / "audio/go.mp3", go) || !load(assets / "audio/skid.mp3", skid))
    return 1;
  if (mix.rate != engine.rate || go.rate != engine.rate || skid.rate != engine.rate) {
    std::printf("FAIL: the recording runs at %d Hz, the game's sounds at %d Hz: record at theirs\n", mix.rate,
                engine.rate);
    return 1;
  }
  Checker c(mix.rate);
  const std::vector<float>& rec = mix.mono;
  std::printf("recording: %.1f s at %d Hz, loudness %.4f\n", c.seconds(rec.size()), mix.rate,
              loudness(rec, 0, rec.size()));

  // The race starts the engine loop from its beginning at pitch 1: its first half second
  // stands out in the mix. The loop repeats it at pitch 1 through the countdown (half a loop
  // later nearly so), so the race starts at the first place where it matches all but exactly
  // (a stretch only partly into the engine's start scores up to about 0.92), there at the best
  // match nearby.
  const std::vector<float> engineStart(engine.mono.begin(), engine.mono.begin() + c.samples(0.5));
  const std::vector<double> engineScores = matchAlong(rec, engineStart);
  std::size_t first = 0;
  while (first < engineScores.size() && engineScores[first] <= 0.97) ++first;
  const Match start = bestMatch(engineScores, first, first + c.samples(0.1));
  c.expect(start.score > 0.97,
           "the engine starts at " + fixed(c.seconds(start.at)) + " s (match " + fixed(start.score) + ")");
  if (start.score <= 0.97) return 1;
  const std::size_t e = start.at;
  auto since = [&](std::size_t at) { return fixed(c.seconds(at) - c.seconds(e)); };

  // The go signal sounds when the countdown's green light comes, 5 s after the race opens
  // (the light's blinking can hold it back half a second, a busy machine a little more), and
  // not before.
  const std::vector<double> goScores = matchAlong(rec, go.mono);
  const Match early = bestMatch(goScores, e, e + c.samples(4.5));
  const Match signal = bestMatch(goScores, e, e + c.samples(8));
  const double goAfter = c.seconds(signal.at) - c.seconds(e);
  c.expect(signal.score > 0.4 && goAfter > 4.8 && goAfter < 6.5, "the go signal sounds " + fixed(goAfter) +
                                                                     " s after the engine starts (match " +
                                                                     fixed(signal.score) + ")");
  c.expect(early.score < 0.25, "no go signal during the countdown (best match " + fixed(early.score) + ")");
  const std::size_t g = signal.at;

  // The engine's tone: its firing frequency, measured in fifths of a second.
  const std::size_t window = c.samples(0.2);
  const Tone own = toneOf(engine.mono, 0, window, engine.rate, 100, 200);
  std::printf("the engine loop fires at %.1f Hz\n", own.hz);
  auto tone = [&](std::size_t at) { return toneOf(rec, at, window, mix.rate, 100, 200); };
  std::vector<double> idle;
  bool steady = true;
  for (std::size_t at = e + c.samples(0.5); at + window < g - c.samples(0.2); at += c.samples(0.4)) {
    const Tone t = tone(at);
    std::printf("  countdown +%s s: %.1f Hz (strength %.2f)\n", since(at).c_str(), t.hz, t.strength);
    idle.push_back(t.hz);
    steady = steady && t.strength > 0.5 && std::abs(t.hz / own.hz - 1) < 0.04;
  }
  c.expect(idle.size() >= 8 && steady, "the engine idles at its own pitch through the countdown");

  // Throttle held, no steering: the pitch climbs 0.15 a second from the green light on. The
  // go signal's own tone is over after 0.9 s; the player lets go 3 s of game time after the
  // green light, which may have come half a second before the signal.
  std::vector<double> times, ratios;
  bool clear = true;
  for (std::size_t at = g + c.samples(0.95); at + window <= g + c.samples(2.2); at += c.samples(0.12)) {
    const Tone t = tone(at);
    std::printf("  racing +%s s: %.1f Hz (strength %.2f)\n", since(at).c_str(), t.hz, t.strength);
    times.push_back(c.seconds(at));
    ratios.push_back(t.hz / own.hz);
    clear = clear && t.strength > 0.4;
  }
  const double climb = slope(times, ratios);
  c.expect(clear && ratios.size() >= 8, "the engine sounds through the start");
  c.expect(climb > 0.08 && climb < 0.25, "its pitch climbs " + fixed(climb, 3) + " a second");
  c.expect(!ratios.empty() && ratios.front() > 1.05 && ratios.back() > 1.2,
           "from " + fixed(ratios.empty() ? 0 : ratios.front()) + " to " +
               fixed(ratios.empty() ? 0 : ratios.back()) + " times the idle pitch");

  // The skid: not while the car runs straight, and once the player steers in the bend. Its
  // noise matches nothing else (about 0.03 elsewhere); under the engine at full pitch a skid
  // scores about 0.25.
  const std::vector<double> skidScores = matchAlong(rec, skid.mono);
  const Match straight = bestMatch(skidScores, e, g + c.samples(2.2));
  const Match bend = bestMatch(skidScores, g + c.samples(2.2), skidScores.size());
  c.expect(straight.score < 0.1, "no skid on the straight (best match " + fixed(straight.score) + ")");
  c.expect(bend.score > 0.15,
           "a skid at +" + since(bend.at) + " s, in the bend (match " + fixed(bend.score) + ")");
  return c.failed() ? 1 : 0;
}

// The measures the sound-output check relies on, on the game's own sounds mixed by hand.
#include "wave_analysis.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "platform/audio/sound_decoder.hpp"

namespace dh::soundcheck {
namespace {

constexpr int kRate = 22050;

// Decodes an asset to floats in [-1, 1). A failed decode is recorded without stopping the test and
// gives an empty vector, so callers assert that it is not empty before using it.
std::vector<float> gameSound(const char* name) {
  std::string problem;
  auto decoded = decodeSound(std::filesystem::path(DURNHOLT_TEST_ASSET_DIR) / name, problem);
  EXPECT_TRUE(decoded) << problem;
  if (!decoded) return {};
  EXPECT_EQ(decoded->sampleRate, kRate);
  std::vector<float> out;
  for (std::int16_t s : decoded->samples) out.push_back(s / 32768.0f);
  return out;
}

// A looping sound played faster by `pitch`, as the sound device does, for `length` samples.
std::vector<float> played(const std::vector<float>& loop, double pitch, std::size_t length) {
  std::vector<float> out(length);
  for (std::size_t i = 0; i < length; ++i) {
    // The read position wraps at the loop's end, as does the neighbour k + 1, so the loop must not
    // be empty. At pitch 1.3, output 3 reads position 3.9: a tenth of loop[3] and nine tenths of
    // loop[4].
    const double at = std::fmod(i * pitch, static_cast<double>(loop.size()));
    const auto k = static_cast<std::size_t>(at);
    const double frac = at - k;
    out[i] = static_cast<float>(loop[k] * (1 - frac) + loop[(k + 1) % loop.size()] * frac);
  }
  return out;
}

TEST(ToneOf, FollowsTheEngineLoopsPitchAndFindsNothingInSilenceOrNoise) {
  const std::vector<float> engine = gameSound("audio/engine.wav");
  ASSERT_FALSE(engine.empty());
  const Tone own = toneOf(engine, 0, 4410, kRate, 100, 200);
  EXPECT_NEAR(own.hz, 110.25, 1.0);  // 200 samples a firing
  // The fastest pitch gives about 176 Hz, a lag of 125 samples. Twice that lag lies beyond 221,
  // the longest one tried for 100 Hz, so a doubled period cannot be picked.
  for (double pitch : {1.0, 1.13, 1.3, 1.45, 1.6}) {
    const std::vector<float> sound = played(engine, pitch, kRate);
    // Offset 0 leaves the filter no samples to settle on; the other two give it the full warmup.
    for (std::size_t at : {0, 5000, 12000}) {
      const Tone t = toneOf(sound, at, 4410, kRate, 100, 200);
      EXPECT_NEAR(t.hz / own.hz, pitch, 0.015) << "pitch " << pitch << " at " << at;
      EXPECT_GT(t.strength, 0.6);
    }
  }
  const std::vector<float> silence(kRate, 0.0f);
  EXPECT_EQ(toneOf(silence, 0, 4410, kRate, 100, 200).strength, 0);
  // The fixed seed repeats the same noise on each run, which keeps the bound below stable.
  std::mt19937 random(3);
  std::uniform_real_distribution<float> hiss(-0.5f, 0.5f);
  std::vector<float> noise(kRate);
  for (float& s : noise) s = hiss(random);
  EXPECT_LT(toneOf(noise, 0, 4410, kRate, 100, 200).strength, 0.2);
}

TEST(MatchAlong, FindsASoundUnderTheEngineAtItsSampleAndNotWhereItIsAbsent) {
  const std::vector<float> engine = gameSound("audio/engine.wav");
  const std::vector<float> go = gameSound("audio/go.mp3");
  const std::vector<float> skid = gameSound("audio/skid.mp3");
  ASSERT_FALSE(engine.empty() || go.empty() || skid.empty());
  std::vector<float> mix = played(engine, 1.2, 3 * kRate);
  constexpr std::size_t kGoAt = 27213;
  for (std::size_t i = 0; i < go.size(); ++i) mix[kGoAt + i] += go[i];

  const std::vector<double> goScores = matchAlong(mix, go);
  ASSERT_EQ(goScores.size(), mix.size() - go.size() + 1);
  const Match found = bestMatch(goScores, 0, goScores.size());
  EXPECT_EQ(found.at, kGoAt);
  EXPECT_GT(found.score, 0.6);
  // Stretches starting below this bound end before the added sound begins, so they hold the engine
  // alone.
  EXPECT_LT(bestMatch(goScores, 0, kGoAt - go.size()).score, 0.3);
  // mix.size() lies past the last score; bestMatch cuts the window to fit.
  EXPECT_LT(bestMatch(matchAlong(mix, skid), 0, mix.size()).score, 0.2);

  const std::vector<float> silence(3 * kRate, 0.0f);
  EXPECT_EQ(bestMatch(matchAlong(silence, go), 0, silence.size()).score, 0);
  EXPECT_TRUE(matchAlong(go, mix).empty());  // a pattern longer than the mix fits nowhere
}

TEST(Loudness, IsTheRootMeanSquare) {
  std::vector<float> wave(kRate);
  for (std::size_t i = 0; i < wave.size(); ++i)
    wave[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 100 * i / kRate));
  // One second holds 100 whole periods, so the mean square is half the squared amplitude and the
  // root is about 0.354.
  EXPECT_NEAR(loudness(wave, 0, wave.size()), 0.5 / std::sqrt(2.0), 1e-3);
  EXPECT_EQ(loudness(wave, wave.size(), 10), 0);
}

}  // namespace
}  // namespace dh::soundcheck
